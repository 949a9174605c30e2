#pragma once

#include "platform/date_time.h"

namespace kestrune {

// The local wall clock. Safe to share between threads.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace kestrune
