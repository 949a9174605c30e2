/*
 * Turns order states into text, issues order numbers and adjusts the products' sales counters. The
 * last number issued lives in the first configuration row, which is read, advanced and written
 * back. That step and the counter updates insist on an open transaction, so that they take effect
 * together with the caller's own changes or not at all.
 */
#include "core/orders.h"

#include <algorithm>

#include "core/formats.h"

namespace kestrune {

// The state is the index into the texts, so their order must follow OrderState.
std::string_view FormatOrderState(std::int64_t state) {
  constexpr std::string_view kTexts[] = {"未处理", "已取消", "已处理", "有问题",
                                         "划出款", "收到款", "已出货", "收到货"};
  return state >= kOrderNew && state <= kOrderReceived ? kTexts[state] : "";
}

Html FormatOrderStateHtml(std::int64_t state) {
  const std::string_view text = FormatOrderState(state);
  if (state != kOrderNew && state != kOrderPaid) return text;
  return Markup("<span class={}>{}</span>", state == kOrderNew ? "red" : "blue", text);
}

OrderNumber MakeOrderNumber(RequestContext& ctx) {
  Database& db = ctx.db();
  db.RequireTransaction();
  const DbRow last =
      db.First("select d_id, d_ordertime, d_ordersn from Kestrune_Config order by d_id limit 1")
          .value();
  // With 12:00:05 stored and the clock still at 12:00:05, the number is made from 12:00:06. At
  // 12:00:09 the clock wins. An empty d_ordertime gives way to the clock.
  const DateTime moment =
      std::max(ctx.now(), last.Date("d_ordertime").value_or(DateTime()).PlusSeconds(1));
  const std::int64_t serial = last.Int("d_ordersn") + 1;
  db.Update("Kestrune_Config", last.id(), {{"d_ordertime", moment}, {"d_ordersn", serial}});
  return {FormatDateByCode(moment, DateStyle::kCompactDateTime), serial};
}

void UpdateOrderSales(Database& db, std::int64_t order_id, SalesChange change) {
  db.RequireTransaction();
  for (const DbRow& line : db.Query("select d_productid, d_productnum, d_price from "
                                    "Kestrune_OrderDetail where d_orderid = ?",
                                    order_id)) {
    // The sign comes from the enum's value: removing a line of 3 at 20 changes the counters by -60
    // and -3.
    const std::int64_t quantity = line.Int("d_productnum") * static_cast<int>(change);
    db.Execute(
        "update Kestrune_Product set d_saleaccount = d_saleaccount + ?,"
        " d_salequantity = d_salequantity + ? where d_id = ?",
        line.Amount("d_price") * quantity, quantity, line.Int("d_productid"));
  }
}

}  // namespace kestrune
