/*
 * Books a paid order: ledger rows first, then MarkPaid for the member's totals, the order's state,
 * the sales figures and the cards. The two entry points differ only in the ledger part. False
 * means that the cards ran short; the order is marked paid all the same.
 */
#include "checkout/settlement.h"

#include "core/cards.h"
#include "core/ledger.h"
#include "core/orders.h"

namespace kestrune {
namespace {

MoneyEntry Spending(const DbRow& order, std::string reason) {
  return {.member = order.Text("d_username"),
          .type = MoneyEntryType::kSpending,
          .minus = order.Amount("d_totalmoney"),
          .reason = std::move(reason),
          .operator_name = kAutomaticOperator};
}

// The points balance moves by the difference, so 10 given and 30 used lower it by 20.
bool MarkPaid(RequestContext& ctx, const DbRow& order) {
  const std::int64_t given = order.Int("d_givewbnum");
  const std::int64_t used = order.Int("d_usewb");
  AddToMemberTotals(ctx, order.Text("d_username"),
                    {.money_spent = order.Amount("d_totalmoney"),
                     .points_earned = given,
                     .points_spent = used,
                     .points_balance = given - used});
  // The state is set before the cards are handed out, because HandOutCards may raise it to shipped
  // and a later write here would undo that.
  ctx.db().Update("Kestrune_Order", order.id(), {{"d_state", kOrderPaid}});
  UpdateOrderSales(ctx.db(), order.id(), SalesChange::kAdd);
  return HandOutCards(ctx.db(), order.id());
}

}  // namespace

bool SettleFromBalance(RequestContext& ctx, const DbRow& order) {
  BookMoney(ctx, Spending(order, "预付款支付购买商品,订单号为:" + order.Text("d_orderid")));
  return MarkPaid(ctx, order);
}

bool SettleFromGateway(RequestContext& ctx, const DbRow& order) {
  const std::string subject = "订单号为：" + order.Text("d_orderid");
  const MoneyEntry receipt = {.member = order.Text("d_username"),
                              .type = MoneyEntryType::kDeposit,
                              .add = order.Amount("d_totalmoney"),
                              .reason = subject + "的网上支付入账",
                              .operator_name = kAutomaticOperator};
  const MoneyEntry spending = Spending(order, subject + "的消费记录");
  // An order without a user name has no member to book to, so both rows go in as guest money.
  if (receipt.member.empty()) {
    RecordGuestMoney(ctx, {receipt, spending});
  } else {
    BookMoney(ctx, receipt);
    BookMoney(ctx, spending);
  }
  ctx.db().Update("Kestrune_Order", order.id(), {{"d_onlinepaidflag", 1}});
  return MarkPaid(ctx, order);
}

}  // namespace kestrune
