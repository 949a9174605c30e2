// What checkout, the member centre and the console all know of orders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Kestrune_Order.d_state. An order counts as sold from kOrderPaid on.
enum OrderState : std::int64_t {
  kOrderNew = 0,
  kOrderCancelled = 1,
  kOrderProcessed = 2,
  kOrderInTrouble = 3,
  kOrderRemitted = 4,
  kOrderPaid = 5,
  kOrderShipped = 6,
  kOrderReceived = 7,
};

// Kestrune_Order.d_paytype.
enum PaymentType : std::int64_t { kPayPrepaid = 0, kPayOffline = 1, kPayOnline = 2, kPayOther = 3 };

// Empty for a number that is no state.
std::string_view FormatOrderState(std::int64_t state);
Html FormatOrderStateHtml(std::int64_t state);

struct OrderNumber {
  std::string number;   // fourteen digits: a moment, to the second
  std::int64_t serial;  // counts the numbers issued, from 1
};

// Numbers only ever grow, running ahead of the clock if need be. Part of the caller's transaction.
OrderNumber MakeOrderNumber(RequestContext& ctx);

enum class SalesChange { kAdd = 1, kRemove = -1 };

// Moves the products' sales counters by the order's lines. Part of the caller's transaction.
void UpdateOrderSales(Database& db, std::int64_t order_id, SalesChange change);

}  // namespace kestrune
