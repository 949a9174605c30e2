#pragma once

#include "core/request_context.h"

namespace kestrune {

// The two ways to add to the prepaid balance. Neither credits anything itself.

// The form for reporting an offline payment; action=save stores the notice for the shop to approve.
void PageMemberRemit(RequestContext& ctx);

// The choice of a gateway for an online deposit.
void PageMemberPrepay(RequestContext& ctx);

}  // namespace kestrune
