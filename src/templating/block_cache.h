#pragma once

#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "host/application.h"
#include "platform/html.h"

namespace kestrune {

// The rendered blocks of one kind of content. Safe to share between threads.
class BlockCache {
 public:
  // An expiring cache starts afresh 30 minutes after its first entry.
  explicit BlockCache(bool expires) : expires_(expires) {}

  // On a hit, appends the stored output to `out`.
  bool Lookup(const std::string& key, DateTime now, Html& out);

  // Keeps nothing that a request rendered which began before the last Clear.
  void Store(std::string key, Html html, DateTime now, Epoch began);

  void Clear(Application& application);

 private:
  bool HasExpired(DateTime now) const;

  const bool expires_;
  std::shared_mutex mutex_;
  std::unordered_map<std::string, Html> entries_;
  std::size_t bytes_ = 0;
  DateTime first_stored_;
  Epoch emptied_ = 0;
};

}  // namespace kestrune
