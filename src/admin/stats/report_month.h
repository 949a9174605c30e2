#pragma once

#include <string_view>

#include "platform/date_time.h"

namespace kestrune {

// The first moment of the month that the request values name. Refuses unless both are digits only
// and name a month of the calendar.
DateTime RequireMonthStart(std::string_view year, std::string_view month);

DateTime StartOfNextMonth(DateTime moment);

}  // namespace kestrune
