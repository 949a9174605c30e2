// How amounts, dates and flags are shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// "1,234.50": two decimals, rounded half away from zero.
std::string FormatAmount(Money amount);

// The amount at the configured price precision: half a step is added and the rest cut off toward
// zero, which rounds a positive amount half up.
Money RoundPrice(const RequestContext& ctx, Money amount);
std::string FormatPrice(const RequestContext& ctx, Money amount);

enum class DateStyle {
  kDateTime = 1,          // 2006-01-05 08:03:09
  kDate = 2,              // 2006-01-05
  kTime = 3,              // 08:03:09
  kChineseDate = 4,       // 2006年01月05日
  kChineseDateTime = 5,   // 2006年01月05日 08:03:09
  kChineseMonthDay = 6,   // 01月05日, and a space
  kMonthDay = 7,          // 01-05
  kCompactDateTime = 10,  // 20060105080309
  kCompactMonth = 11,     // 200601
};

// Both give the empty text for a value that is no date.
std::string FormatDateByCode(const Value& date, DateStyle style);

// The tokens yyyy, yy, mm, m, dd, d, hh, h, ii, i, ss and s, in any letter case.
std::string FormatDateByPattern(const Value& date, std::string_view pattern);

// The text when it fits the display width, else as much as fits before "...".
std::string TruncateText(std::string_view text, std::int64_t width);

// A red tick or a grey cross.
Html FormatFlagMark(bool set);

}  // namespace kestrune
