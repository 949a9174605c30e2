#pragma once

#include "core/request_context.h"

namespace kestrune {

// On the first storefront request of a day, gives members their birthday points. The database
// remembers the day, so neither a restart nor a second host page gives them again.
void RunDailyJobs(RequestContext& ctx);

}  // namespace kestrune
