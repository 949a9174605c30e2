/*
 * Turns request text into month boundaries for the reports, refusing text with anything but digits
 * in it.
 */
#include "admin/stats/report_month.h"

#include "core/refusal.h"
#include "platform/number.h"

namespace kestrune {
namespace {

int ReadDigits(std::string_view text) {
  if (text.find_first_not_of("0123456789") != std::string_view::npos) Refuse();
  return static_cast<int>(ParsePositiveInt(text, 0));
}

}  // namespace

DateTime RequireMonthStart(std::string_view year, std::string_view month) {
  return OrRefuse(DateTime::From({.year = ReadDigits(year), .month = ReadDigits(month)}));
}

DateTime StartOfNextMonth(DateTime moment) {
  // From the first of a month, 31 days always reach the next one: 1 February leads to 3 or 4
  // March.
  return moment.StartOfMonth().PlusDays(31).StartOfMonth();
}

}  // namespace kestrune
