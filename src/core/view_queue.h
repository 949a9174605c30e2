#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/sql_text.h"

namespace kestrune {

// Lets simultaneous page views share one write. The database takes one writer at a time, so a write
// per view would cap the detail pages far below what reading allows. Safe to share between threads.
class ViewQueue {
 public:
  // Stores that each of the items was viewed that many times.
  using Writer = std::function<void(const IdList& items, std::int64_t views)>;

  // Returns once the view is written, by this call's `write` or by another's. When a writer throws,
  // the views that it held are lost.
  void Add(std::int64_t item, const Writer& write);

 private:
  std::mutex waiting_mutex_;
  std::map<std::int64_t, std::int64_t> waiting_;  // views by item
  std::uint64_t batch_ = 0;                       // the number of the batch that is waiting

  std::mutex writing_mutex_;
};

}  // namespace kestrune
