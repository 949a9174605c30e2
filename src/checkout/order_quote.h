// An order as it would be placed now: checked, and priced to the cent.
#pragma once

#include <optional>
#include <string>

#include "checkout/cart.h"
#include "checkout/order_request.h"
#include "core/orders.h"

namespace kestrune {

// A chosen way to pay or to deliver.
struct QuotedMethod {
  std::int64_t id = 0;
  std::string name;
  Money fee;
};

struct OrderQuote {
  double gift_weight() const { return gift ? gift->Real("d_weight") : 0; }
  Money total() const { return cart.goods + gift_fee + payment.fee + delivery.fee + invoice_fee; }

  OrderRequest request;
  std::optional<DbRow> member;  // nothing for a guest
  CartRows rows;
  CartTotals cart;
  std::optional<DbRow> gift;  // a row of FindEarnedGifts
  Money gift_fee;
  double weight = 0;  // with the gift
  PaymentType payment_type = kPayPrepaid;
  QuotedMethod payment;
  std::optional<DbRow> gateway;  // for kPayOnline
  QuotedMethod delivery;
  Money invoice_fee;
};

// Refuses an order that cannot be placed, and writes nothing. What it checked, the balance above
// all, stays true only within the caller's transaction.
OrderQuote QuoteOrder(RequestContext& ctx, const OrderRequest& request);

}  // namespace kestrune
