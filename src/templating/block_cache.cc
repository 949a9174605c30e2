/*
 * Keeps rendered blocks in memory, with lookups sharing the lock and changes holding it alone.
 * Entries are dropped all together, so one start time and one byte count serve the whole map.
 */
#include "templating/block_cache.h"

namespace kestrune {
namespace {

constexpr std::int64_t kLifetimeMinutes = 30;

// Parameters can come from requests, so there is no end to the possible keys.
constexpr std::size_t kMostBytes = 8 << 20;

}  // namespace

bool BlockCache::Lookup(const std::string& key, DateTime now, Html& out) {
  const std::shared_lock lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end() || HasExpired(now)) return false;
  out += found->second;
  return true;
}

void BlockCache::Store(std::string key, Html html, DateTime now, Epoch began) {
  const std::size_t size = key.size() + html.markup().size() + sizeof(*entries_.begin());
  const std::lock_guard lock(mutex_);
  // An entry above the limit is turned away here, or it would empty the cache below and still not
  // fit.
  if (began < emptied_ || size > kMostBytes) return;
  if (entries_.empty() || HasExpired(now) || bytes_ + size > kMostBytes) {
    entries_.clear();
    bytes_ = 0;
    first_stored_ = now;
  }
  // A key that is already there keeps its first output and is not counted twice.
  if (entries_.try_emplace(std::move(key), std::move(html)).second) bytes_ += size;
}

void BlockCache::Clear(Application& application) {
  const std::lock_guard lock(mutex_);
  emptied_ = application.StartNewEpoch();
  // bytes_ and first_stored_ may stay stale, since the next Store finds the map empty and resets
  // both.
  entries_.clear();
}

bool BlockCache::HasExpired(DateTime now) const {
  const auto minute = [](DateTime moment) { return moment.SecondsSince(DateTime()) / 60; };
  return expires_ && minute(now) - minute(first_stored_) > kLifetimeMinutes;
}

}  // namespace kestrune
