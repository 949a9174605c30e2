#pragma once

#include "core/request_context.h"

namespace kestrune {

// The ways to pay that the order form offers: offline methods, the shipped payment gateways with
// their accounts and keys, and other methods with a fixed fee. The order form reads them afresh
// on every request, so a change shows there at once.
void AdminPay(RequestContext& ctx);

}  // namespace kestrune
