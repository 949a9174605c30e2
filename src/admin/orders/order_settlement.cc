/*
 * Moves money, points and sales counters when an order crosses the line between the unpaid and the
 * paid states. ApplyOrderStateChange gathers the order's figures in a Settlement and hands it to
 * Debit or Refund, which book the same figures with opposite signs. A move that stays on one side
 * of the line books nothing. The writes join a transaction that the caller must already have open.
 */
#include "admin/orders/order_settlement.h"

#include "core/ledger.h"
#include "core/orders.h"

namespace kestrune {
namespace {

// The operator of ledger rows that the shop books by itself.
constexpr char kAutomaticOperator[] = "auto";

// Relies on the numeric order of the codes: each state from kOrderPaid upwards counts as paid, so
// a new state's number decides on which side it falls.
bool IsPaid(std::int64_t state) { return state >= kOrderPaid; }

struct Settlement {
  std::string member;
  std::string number;
  Money amount;       // the total less the payment fee, which is not settled
  std::int64_t used;  // points paid with
  std::int64_t given;
};

void Debit(RequestContext& ctx, const Settlement& order, const DbRow& member) {
  if (member.Amount("d_rmbbalance") < order.amount) {
    Refuse("提示:用户预付款余额不够支付本次订单费用!");
  }
  // The test for zero matters because a refund can leave the points below zero; such a member can
  // still pay for an order that uses no points.
  if (order.used != 0 && member.Int("d_wbbalance") < order.used) {
    Refuse("提示:用户虚拟币余额不够支付本次订单费用!");
  }
  BookMoney(ctx, {.member = order.member,
                  .type = MoneyEntryType::kManualDeduction,
                  .minus = order.amount,
                  .reason = "消费：订单号（" + order.number + "）",
                  .operator_name = kAutomaticOperator});
  // An order paid with 30 points that gives 5 changes the balance by -25; Refund later adds the 25
  // back.
  AddToMemberTotals(ctx, order.member,
                    {.money_spent = order.amount,
                     .points_earned = order.given,
                     .points_spent = order.used,
                     .points_balance = CheckedAdd(order.given, -order.used)});
}

// Takes back what a settlement added, whether this page or the checkout made it. No balance is
// tested: a refund may leave a figure below zero.
void Refund(RequestContext& ctx, const Settlement& order) {
  BookMoney(ctx, {.member = order.member,
                  .type = MoneyEntryType::kManualAddition,
                  .add = order.amount,
                  .reason = "退款：订单号（" + order.number + "）",
                  .operator_name = kAutomaticOperator});
  AddToMemberTotals(ctx, order.member,
                    {.money_spent = -order.amount,
                     .points_earned = -order.given,
                     .points_spent = -order.used,
                     .points_balance = CheckedAdd(order.used, -order.given)});
}

}  // namespace

void ApplyOrderStateChange(RequestContext& ctx, const DbRow& order, std::int64_t new_state) {
  ctx.db().RequireTransaction();
  const std::int64_t old_state = order.Int("d_state");
  if (new_state == old_state) return;
  // With a total of 110 and a payment fee of 10, the amount settled is 100.
  const Settlement settlement = {
      .member = order.Text("d_username"),
      .number = order.Text("d_orderid"),
      .amount = order.Amount("d_totalmoney") - order.Amount("d_payfee"),
      .used = order.Int("d_usewb"),
      .given = order.Int("d_givewbnum"),
  };
  const bool guest = settlement.member.empty();
  std::optional<DbRow> member;
  if (!guest) {
    // This comes before the paid test, so a missing member refuses even a change that would book
    // nothing.
    member = ctx.db().First("select d_rmbbalance, d_wbbalance from Kestrune_User where d_name = ?",
                            settlement.member);
    if (!member) Refuse("提示:取用户信息出错!");
  }
  if (IsPaid(old_state) == IsPaid(new_state)) return;

  if (IsPaid(new_state)) {
    if (!guest) Debit(ctx, settlement, *member);
    UpdateOrderSales(ctx.db(), order.id(), SalesChange::kAdd);
  } else {
    if (!guest) Refund(ctx, settlement);
    UpdateOrderSales(ctx.db(), order.id(), SalesChange::kRemove);
  }
}

}  // namespace kestrune
