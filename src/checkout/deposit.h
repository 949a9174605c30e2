// Topping up the prepaid balance through a gateway.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// Stores the member's request and offers the gateway's form. The balance waits for the return.
void PageMemberPrepayOk(RequestContext& ctx);

// Credits a paid row of Kestrune_Prepay and marks it. Part of the caller's transaction.
void CreditDeposit(RequestContext& ctx, const DbRow& deposit);

}  // namespace kestrune
