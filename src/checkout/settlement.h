// What happens to an order once its money is in. Both are part of the caller's transaction, take
// the order's row, and tell whether its card lines, if any, got their cards.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// The operator of the ledger rows that checkout writes.
inline constexpr char kAutomaticOperator[] = "auto";

// The caller has made sure that the balance covers the order.
[[nodiscard]] bool SettleFromBalance(RequestContext& ctx, const DbRow& order);

// The money passes through the ledger, in and out again, and leaves the balance as it was.
[[nodiscard]] bool SettleFromGateway(RequestContext& ctx, const DbRow& order);

}  // namespace kestrune
