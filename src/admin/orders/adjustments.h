#pragma once

#include "core/request_context.h"

namespace kestrune {

// Points and prepaid money added or taken by hand, for named members, for the approved unlocked
// members of a level, or for all of them. Each change is booked in its ledger.
void AdminWBAdd(RequestContext& ctx);
void AdminPrepayAdd(RequestContext& ctx);

}  // namespace kestrune
