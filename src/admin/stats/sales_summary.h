#pragma once

#include "core/request_context.h"

namespace kestrune {

// Money and quantity sold by year, by month within a year, or by day within a month.
void AdminStatSellSummary(RequestContext& ctx);

}  // namespace kestrune
