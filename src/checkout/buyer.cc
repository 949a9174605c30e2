/*
 * Holds the checks that stand between a cart and an order: each function hands back what the
 * buying steps need, or refuses the request with a message for the visitor.
 */
#include "checkout/buyer.h"

namespace kestrune {

CartRows RequireFilledCart(RequestContext& ctx) {
  CartRows rows = ReadCart(ctx);
  if (rows.empty()) Refuse("提示：请先购买商品！");
  return rows;
}

std::optional<DbRow> LoadBuyingMember(RequestContext& ctx) {
  if (ctx.MemberName().empty()) return std::nullopt;
  return OrRefuse(ctx.db().First("select * from Kestrune_User where d_name = ?", ctx.MemberName()),
                  "提示：获取用户信息错误！");
}

void CheckCartLimits(const CartTotals& totals, const DbRow& level,
                     const std::optional<DbRow>& member) {
  // A balance below zero must not bar an order that spends no points.
  if (member && totals.points > 0 && member->Int("d_wbbalance") < totals.points) {
    Refuse("提示：您的虚拟币余额不够购买产品！");
  }
  // Points lines add nothing to goods, so with a minimum of 100, goods of 80 are refused however
  // many points are spent.
  if (const Money minimum = level.Amount("d_orderlimitednum"); totals.goods < minimum) {
    Refuse("提示：单次下单金额最少不低于" + minimum.ToString() + "元！");
  }
}

}  // namespace kestrune
