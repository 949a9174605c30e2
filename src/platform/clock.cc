#include "platform/clock.h"

#include <ctime>

namespace kestrune {

DateTime SystemClock::Now() const {
  // localtime_r takes a process-wide lock, so each thread asks at most once a second.
  thread_local std::time_t asked = 0;
  thread_local DateTime local;
  if (const std::time_t now = std::time(nullptr); now != asked) {
    std::tm fields{};
    localtime_r(&now, &fields);
    local = DateTime().PlusSeconds(now + fields.tm_gmtoff);
    asked = now;
  }
  return local;
}

}  // namespace kestrune
