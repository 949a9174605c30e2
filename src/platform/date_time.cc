/*
 * Converts between calendar fields, text and a single count of seconds, and does all date
 * arithmetic on that count. Parse gathers fields and hands them to From, which checks them against
 * the calendar; ToString goes the other way through fields(). StartOfWeek and StartOfMonth step
 * back from midnight with PlusDays, which ends in PlusSeconds, where results are held within
 * kEarliest and kLatest.
 */
#include "platform/date_time.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

namespace kestrune {
namespace {

namespace chrono = std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kEarliest = -62135596800;  // 0001-01-01 00:00:00
constexpr std::int64_t kLatest = 253402300799;    // 9999-12-31 23:59:59
constexpr std::int64_t kSpan = kLatest - kEarliest;

chrono::sys_days DayOf(std::int64_t seconds) {
  // Floors rather than truncates: second -1 belongs to 1969-12-31, day -1, where a plain division
  // by 86400 would give day 0.
  return chrono::floor<chrono::days>(chrono::sys_seconds(chrono::seconds(seconds)));
}

bool Take(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

void SkipSpaces(std::string_view& text) {
  // With only spaces left the search gives npos, which min turns into the whole length, so the
  // text becomes empty.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
}

bool TakeNumber(std::string_view& text, std::size_t least, std::size_t most, int& number) {
  std::size_t count = 0;
  // Stops after `most` digits even if more follow: "20245" with a most of 4 yields 2024 and leaves
  // "5" for the next step to refuse.
  for (number = 0; count < std::min(most, text.size()) && text[count] >= '0' && text[count] <= '9';
       ++count) {
    number = number * 10 + (text[count] - '0');
  }
  text.remove_prefix(count);
  return count >= least;
}

bool TakeSeparator(std::string_view& text, std::string_view unit) {
  return Take(text, "-") || Take(text, "/") || Take(text, unit);
}

}  // namespace

std::optional<DateTime> DateTime::From(const Fields& f) {
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  if (!within(f.year, 1, 9999) || !within(f.month, 1, 12) || !within(f.day, 1, 31) ||
      !within(f.hour, 0, 23) || !within(f.minute, 0, 59) || !within(f.second, 0, 59)) {
    return std::nullopt;
  }
  const chrono::year_month_day date = chrono::year(f.year) / f.month / f.day;
  // Knows month lengths and leap years: 2023-02-29 passes the ranges above but is refused here.
  if (!date.ok()) return std::nullopt;
  const std::int64_t days = chrono::sys_days(date).time_since_epoch().count();
  return DateTime(days * kSecondsPerDay + (std::int64_t{f.hour} * 60 + f.minute) * 60 + f.second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Fields f;
  SkipSpaces(text);
  if (!TakeNumber(text, 4, 4, f.year) || !TakeSeparator(text, "年") ||
      !TakeNumber(text, 1, 2, f.month) || !TakeSeparator(text, "月") ||
      !TakeNumber(text, 1, 2, f.day)) {
    return std::nullopt;
  }
  Take(text, "日");
  // The space is required, or "2024-1-1512:30" would read as the 15th at 12:30.
  if (!text.empty() && !Take(text, " ")) return std::nullopt;
  SkipSpaces(text);
  // A date alone keeps the zero defaults of the time. Once an hour is given, minutes must follow,
  // and a second colon demands seconds.
  if (!text.empty() &&
      (!TakeNumber(text, 1, 2, f.hour) || !Take(text, ":") || !TakeNumber(text, 1, 2, f.minute) ||
       (Take(text, ":") && !TakeNumber(text, 1, 2, f.second)))) {
    return std::nullopt;
  }
  SkipSpaces(text);
  return text.empty() ? From(f) : std::nullopt;
}

DateTime::Fields DateTime::fields() const {
  const chrono::year_month_day date(DayOf(seconds_));
  // Lies between 0 and 86399, so it fits an int. For example, 3909 splits into 1 hour, 65 % 60 = 5
  // minutes and 9 seconds.
  const auto time = static_cast<int>(SecondsSince(StartOfDay()));
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          time / 3600,
          time / 60 % 60,
          time % 60};
}

int DateTime::weekday() const {
  return static_cast<int>(chrono::weekday(DayOf(seconds_)).c_encoding());
}

DateTime DateTime::StartOfDay() const {
  return DateTime(DayOf(seconds_).time_since_epoch().count() * kSecondsPerDay);
}

DateTime DateTime::StartOfWeek() const { return StartOfDay().PlusDays(-weekday()); }

DateTime DateTime::StartOfMonth() const { return StartOfDay().PlusDays(1 - fields().day); }

DateTime DateTime::PlusSeconds(std::int64_t seconds) const {
  // The inner clamp keeps the addition from overflowing. It changes no result, since kSpan reaches
  // from one end of the range to the other.
  return DateTime(std::clamp(seconds_ + std::clamp(seconds, -kSpan, kSpan), kEarliest, kLatest));
}

DateTime DateTime::PlusDays(std::int64_t days) const {
  // kSpan counts seconds, yet it also serves as a limit on days: the product stays near 2.7e16,
  // well inside 64 bits, and still passes either end.
  return PlusSeconds(std::clamp(days, -kSpan, kSpan) * kSecondsPerDay);
}

std::int64_t DateTime::DaysSince(DateTime earlier) const {
  // Counts changes of date, not spans of 24 hours: from 23:59 to 00:01 the next day is 1. Negative
  // when `earlier` is in fact later.
  return (DayOf(seconds_) - DayOf(earlier.seconds_)).count();
}

std::string DateTime::ToString() const {
  const Fields f = fields();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour,
                     f.minute, f.second);
}

}  // namespace kestrune
