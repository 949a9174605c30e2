#include "core/view_queue.h"

#include <utility>

namespace kestrune {

void ViewQueue::Add(std::int64_t item, const Writer& write) {
  std::unique_lock waiting(waiting_mutex_);
  ++waiting_[item];
  const std::uint64_t own_batch = batch_;
  waiting.unlock();

  const std::lock_guard writing(writing_mutex_);
  waiting.lock();
  if (batch_ != own_batch) return;
  ++batch_;
  const auto taken = std::exchange(waiting_, {});
  waiting.unlock();

  std::map<std::int64_t, IdList> items_by_views;
  for (const auto& [id, views] : taken) items_by_views[views].push_back(id);
  for (const auto& [views, items] : items_by_views) write(items, views);
}

}  // namespace kestrune
