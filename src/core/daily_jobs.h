#pragma once

#include "core/request_context.h"

namespace kestrune {

// On the first storefront request of a day, gives members their birthday points. The database
// remembers the day, so neither a restart nor a second host page gives them again, and a member
// given them at registration today is passed over. The day is taken before the award runs: an
// award that fails is reported on standard error and not tried again that day.
void RunDailyJobs(RequestContext& ctx);

}  // namespace kestrune
