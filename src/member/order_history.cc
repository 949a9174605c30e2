/*
 * Shows a member's orders as a list and in detail, and cancels new ones. SetOrderLabels fills what
 * both views share: the list calls it for each row with the prefix "o_", the detail page once with
 * none. An order has two identifiers, the row's d_id and the order number d_orderid, and the
 * parameter orderid means the first when cancelling but the second on the detail page. The queries
 * also match d_username, which confines members to their own orders.
 */
#include "member/order_history.h"

#include "core/formats.h"
#include "core/member_login.h"
#include "core/orders.h"
#include "core/validators.h"
#include "member/messages.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/list_paging.h"

namespace kestrune {
namespace {

// Indexed directly by d_paytype, so the order must follow the payment constants from kPayPrepaid
// to kPayOther.
constexpr std::string_view kPaymentTypeTexts[] = {"预付款支付", "汇款", "网上支付", "其他方式"};

// What the list's rows and the detail page have in common.
void SetOrderLabels(const DbRow& order, const std::string& prefix, Dictionary& values,
                    Dictionary& flags) {
  for (const std::string key :
       {"id", "username", "useremail", "usertel", "receiver", "givewbnum", "payname", "delivername",
        "memo", "addtime", "lastdotime", "weight", "invoiceheader"}) {
    // In the list, "receiver" is read from d_receiver and set as o_receiver.
    values.Set(prefix + key, order["d_" + key]);
  }
  // The "r" keeps the receiver's details apart from the buyer's: "email" is read from
  // d_receiveemail and set as remail, beside useremail above.
  for (const std::string detail : {"email", "tel", "postcode", "address"}) {
    values.Set(prefix + "r" + detail, order["d_receive" + detail]);
  }
  values.Set(prefix + "number", order.Text("d_orderid"));
  values.Set(prefix + "sum", FormatAmount(order.Amount("d_totalmoney")));
  values.Set(prefix + "usewbnum", order.Int("d_usewb"));
  values.Set(prefix + "invoicefee", FormatAmount(order.Amount("d_invoicefee")));
  values.Set(prefix + "orderstate", FormatOrderState(order.Int("d_state")));
  const std::int64_t payment = order.Int("d_paytype");
  // A payment type outside the range would index past the texts, so it gets no text; the flag
  // below still holds the raw number.
  if (payment >= kPayPrepaid && payment <= kPayOther) {
    values.Set(prefix + "paytype", kPaymentTypeTexts[payment]);
  }
  // The flags take no prefix, since each list row has a flag dictionary of its own.
  flags.Set("paytype", payment);
  flags.Set("state", order.Int("d_state"));
  flags.Set("invoice", order.Flag("d_invoiceflag"));
}

// Formatted on the detail page, as stored in the list.
constexpr const char* kAmountKeys[] = {"productmoney", "payfee", "deliverfee"};

void PageMemberOrderListCancel(RequestContext& ctx, const std::string& member) {
  constexpr char kNoSuchOrder[] = "提示：参数不对！";
  const std::int64_t id = OrRefuse(ParseWholeNumber(ctx.Param("orderid")), kNoSuchOrder);
  const std::string note =
      ReplaceAll(ReplaceAll(ctx.config().Text("d_messagetemplate1"), "#name#", member), "#content#",
                 "订单号" + std::to_string(id) + "，操作时间：" + ctx.now().ToString());

  // The cancellation and the message to the shop take effect together or not at all.
  Transaction tx(ctx.db());
  // Checks owner and state in the same statement that changes them. A second click on the link
  // finds the order no longer new, changes 0 rows and is refused before another message is sent.
  const std::int64_t cancelled = ctx.db().Execute(
      "update Kestrune_Order set d_state = ? where d_id = ? and d_username = ? and d_state = ?",
      kOrderCancelled, id, member, kOrderNew);
  if (cancelled == 0) Refuse(kNoSuchOrder);
  SendMessageToShop(ctx, member + "取消订单", note);
  tx.Commit();

  ctx.InfoMessage = "订单取消成功！";
  ctx.RedirectUrl = "?t=memberorderlist";
}

}  // namespace

void PageMemberOrderList(RequestContext& ctx) {
  const std::string member = RequireMember(ctx, kLogInToEnter);
  if (SafeRequestText(ctx.Param("action")) == "cancel")
    return PageMemberOrderListCancel(ctx, member);
  LoadListPage(
      ctx, "memberorderlist", 20, "?t=memberorderlist&",
      {.from = Sql("Kestrune_Order where d_username = ?", member), .order = Sql("d_id desc")});
}

void BlockMemberOrderList(Block& block) {
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& order, Row& row) {
    row.flags.Set("rows", NumberListRow(block.ctx, "o_", row));
    row.flags.Set("cancel", order.Int("d_state") <= kOrderNew);
    SetOrderLabels(order, "o_", row.values, row.flags);
    for (const std::string key : kAmountKeys) row.values.Set("o_" + key, order.Amount("d_" + key));
    row.values.Set("o_invoiceflag", order.Int("d_invoiceflag"));
    // Detail and message links carry the order number; the cancel link carries the row's id, which
    // the cancellation parses as a whole number.
    const UrlParameters by_number = {{"orderid", order.Text("d_orderid")}};
    row.values.Set("o_detailurl", MakeUrl("?t=memberorderdetail", by_number));
    row.values.Set("o_msgurl", MakeUrl("?t=membermsgsend", by_number));
    row.values.Set("o_cancelurl",
                   MakeUrl("?t=memberorderlist&action=cancel", {{"orderid", order.id()}}));
  });
}

void PageMemberOrderDetail(RequestContext& ctx) {
  const std::string member = RequireMember(ctx);
  const DbRow order =
      OrRefuse(ctx.db().First("select * from Kestrune_Order where d_orderid = ? and d_username = ?",
                              ctx.Param("orderid"), member));
  SetOrderLabels(order, "", ctx.values, ctx.flags);
  for (const std::string key : kAmountKeys)
    ctx.values.Set(key, FormatAmount(order.Amount("d_" + key)));
  ctx.values.Set("invoiceflag", order.Flag("d_invoiceflag") ? "是" : "否");
  // Online payment is offered only while the order is new and was placed with that payment type.
  ctx.flags.Set("payonline",
                order.Int("d_paytype") == kPayOnline && order.Int("d_state") == kOrderNew);
}

}  // namespace kestrune
