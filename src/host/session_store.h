#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/random.h"

namespace kestrune {

using SessionValues = std::map<std::string, std::string>;

// All live sessions. One that has been idle too long ends, and so does the longest idle one when
// there are too many. Safe to share between threads.
class SessionStore {
 public:
  SessionStore(const Clock& clock, Random& random, int idle_minutes, std::size_t capacity)
      : clock_(clock), random_(random), idle_minutes_(idle_minutes), capacity_(capacity) {}

  // Returns the new session's id.
  std::string Create(SessionValues values);

  // Counts as activity. Nothing when there is no such live session.
  std::optional<SessionValues> Load(const std::string& id);

  // Does nothing to a session that has ended: a slow request must not undo a logout.
  void Set(const std::string& id, const std::string& key, const std::string& value);
  void Remove(const std::string& id);

 private:
  struct Entry {
    std::string id;
    DateTime last_used;
    SessionValues values;
  };

  void DropIdle(DateTime now);

  const Clock& clock_;
  Random& random_;
  const int idle_minutes_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::list<Entry> entries_;  // the longest idle first
  std::unordered_map<std::string, std::list<Entry>::iterator> by_id_;
};

}  // namespace kestrune
