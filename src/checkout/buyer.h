// What the order form, the preview and the commit all demand of a buyer. Each of these refuses.
#pragma once

#include <optional>

#include "checkout/cart.h"

namespace kestrune {

CartRows RequireFilledCart(RequestContext& ctx);

// The logged-in member's row, which must still exist; nothing for a guest.
std::optional<DbRow> LoadBuyingMember(RequestContext& ctx);

// The member's points cover the points lines, and the goods total reaches the level's minimum.
void CheckCartLimits(const CartTotals& totals, const DbRow& level,
                     const std::optional<DbRow>& member);

}  // namespace kestrune
