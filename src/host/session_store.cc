/*
 * Keeps sessions in a list ordered by last use, with a map from id to list position for quick
 * lookup. Both change together under the mutex, which DropIdle expects its caller to hold.
 */
#include "host/session_store.h"

namespace kestrune {

std::string SessionStore::Create(SessionValues values) {
  std::string id = random_.Token();
  const std::lock_guard lock(mutex_);
  const DateTime now = clock_.Now();
  by_id_[id] = entries_.insert(entries_.end(), {id, now, std::move(values)});
  DropIdle(now);
  return id;
}

std::optional<SessionValues> SessionStore::Load(const std::string& id) {
  const std::lock_guard lock(mutex_);
  const DateTime now = clock_.Now();
  // Runs before the lookup, so an expired session cannot be revived by asking for it.
  DropIdle(now);
  const auto found = by_id_.find(id);
  if (found == by_id_.end()) return std::nullopt;
  found->second->last_used = now;
  // Splicing moves the entry without invalidating the iterator in by_id_.
  entries_.splice(entries_.end(), entries_, found->second);
  return found->second->values;
}

void SessionStore::Set(const std::string& id, const std::string& key, const std::string& value) {
  const std::lock_guard lock(mutex_);
  if (const auto found = by_id_.find(id); found != by_id_.end()) found->second->values[key] = value;
}

void SessionStore::Remove(const std::string& id) {
  const std::lock_guard lock(mutex_);
  if (const auto node = by_id_.extract(id)) entries_.erase(node.mapped());
}

// Stops at the first entry that may stay, since those behind it were used later. With a limit of
// 20 minutes, 1200 seconds idle still pass and 1201 do not.
void SessionStore::DropIdle(DateTime now) {
  while (!entries_.empty() &&
         (entries_.size() > capacity_ ||
          now.SecondsSince(entries_.front().last_used) > std::int64_t{idle_minutes_} * 60)) {
    by_id_.erase(entries_.front().id);
    entries_.pop_front();
  }
}

}  // namespace kestrune
