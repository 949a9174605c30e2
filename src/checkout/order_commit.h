#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "checkout/gateway.h"
#include "checkout/order_quote.h"

namespace kestrune {

struct PlacedOrder {
  std::int64_t id;
  std::string number;
  bool lacks_cards = false;               // paid, but the cards ran short
  std::optional<GatewayPayment> payment;  // still to be made at a gateway
};

// Stores the order with its lines, and settles one that is paid from the balance. Part of the
// transaction in which the quote was made.
PlacedOrder CommitOrder(RequestContext& ctx, const OrderQuote& quote);

}  // namespace kestrune
