// The actions of the order module, each between the page's head and foot.
#pragma once

#include <cstdint>
#include <string>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kOrderListUrl[] = "?m=admin_order";
inline constexpr char kOrderPath[] = "商品管理>>订单管理";

std::string OrderDetailUrl(std::int64_t order_id);

// The location bar with the search form, and the orders that the search finds.
void WriteOrderSearchBar(RequestContext& ctx);
void AdminOrderList(RequestContext& ctx);

void AdminOrderDetail(RequestContext& ctx);

void AdminOrderSetFlag(RequestContext& ctx);
void AdminOrderDel(RequestContext& ctx);

// Pop-ups, opened from the lines of an order's page.
void AdminOrderSend(RequestContext& ctx);
void AdminOrderResend(RequestContext& ctx);
void AdminOrderView(RequestContext& ctx);

}  // namespace kestrune
