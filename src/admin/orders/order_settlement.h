#pragma once

#include <cstdint>

#include "core/request_context.h"

namespace kestrune {

// Settles an order that the console moves from its stored state to `new_state`. Crossing into the
// paid states takes the order's money (total less the payment fee) from the member's prepaid
// balance and settles its points, crediting those it gives as the checkout does; crossing back
// gives them back and takes that credit away again; either way the products' sales counters
// follow. A guest's order moves only the counters. Part of the caller's transaction, with
// `order` read in it; refuses, having written nothing, when the member is gone or cannot pay.
void ApplyOrderStateChange(RequestContext& ctx, const DbRow& order, std::int64_t new_state);

}  // namespace kestrune
