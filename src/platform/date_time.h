#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// A moment on the shop's local wall clock, to the second, in the years 1 to 9999.
class DateTime {
 public:
  struct Fields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
  };

  constexpr DateTime() = default;

  // Nothing when the calendar has no such moment.
  static std::optional<DateTime> From(const Fields& fields);

  // Reads "2024-1-5", "2024/01/05" or "2024年1月5日", optionally followed by " 8:03" or " 8:03:09".
  static std::optional<DateTime> Parse(std::string_view text);

  Fields fields() const;
  int weekday() const;  // 0 is Sunday

  DateTime StartOfDay() const;
  DateTime StartOfWeek() const;  // the Sunday on or before
  DateTime StartOfMonth() const;

  // These stop at the ends of the range.
  DateTime PlusSeconds(std::int64_t seconds) const;
  DateTime PlusDays(std::int64_t days) const;

  std::int64_t SecondsSince(DateTime earlier) const { return seconds_ - earlier.seconds_; }
  std::int64_t DaysSince(DateTime earlier) const;  // midnights passed

  std::string ToString() const;  // "2024-01-05 08:03:09"

  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}

  std::int64_t seconds_ = 0;  // since 1970-01-01 00:00:00
};

}  // namespace kestrune
