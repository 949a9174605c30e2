// Saving an order's page, with its state change, and deleting orders.
#include "admin/common/page.h"
#include "admin/orders/order_pages.h"
#include "admin/orders/order_settlement.h"
#include "core/orders.h"
#include "platform/number.h"

namespace kestrune {
namespace {

constexpr char kStateError[] = "提示：状态错误！";

struct OrderChange {
  std::int64_t id;
  std::int64_t state;
  std::int64_t shown_state;  // the state that the page showed
  Fields consignee;
  bool send_message;
  std::string topic;
  std::string text;
};

std::int64_t RequireState(std::optional<std::int64_t> state) {
  if (!state || FormatOrderState(*state).empty()) Refuse(kStateError);
  return *state;
}

OrderChange ReadOrderChange(RequestContext& ctx) {
  OrderChange change;
  const std::int64_t state = RequireId(ctx, "d_state");
  change.id = RequireId(ctx, "id");
  constexpr std::pair<const char*, const char*> kRequired[] = {
      {"d_receiver", "提示：收货人不能为空！"},
      {"d_receiveemail", "提示：收货人邮件不能为空！"},
      {"d_receivetel", "提示：收货人电话不能为空！"},
      {"d_receivepostcode", "提示：收货人邮编不能为空！"},
      {"d_receiveaddress", "提示：收货人地址不能为空！"},
  };
  for (const auto& [column, message] : kRequired) {
    change.consignee.emplace_back(column, RequireText(ctx, column, message));
  }
  change.consignee.emplace_back("d_memo", ctx.Param("d_memo"));
  change.send_message = ctx.Param("d_sendflag") == "1";
  change.topic = ctx.Param("msg_topic");
  change.text = ctx.Param("msg_word");
  if (change.send_message && change.topic.empty()) Refuse("提示：消息标题不能为空！");
  change.shown_state = RequireState(ParseInteger(ctx.Param("hiddenstate")));
  change.state = RequireState(state);
  return change;
}

}  // namespace

// The stored order decides, not the form: a form sent twice, or after the order moved on, is
// refused rather than settled again.
void AdminOrderSetFlag(RequestContext& ctx) {
  const OrderChange change = ReadOrderChange(ctx);

  Transaction tx(ctx.db());
  const DbRow order = OrRefuse(ctx.db().Find("Kestrune_Order", change.id), "提示:取订单信息出错!");
  if (order.Int("d_state") != change.shown_state) Refuse(kStateError);
  ApplyOrderStateChange(ctx, order, change.state);
  Fields fields = change.consignee;
  fields.emplace_back("d_state", change.state);
  ctx.db().Update("Kestrune_Order", order.id(), fields);
  // A guest has no mailbox in the shop.
  const std::string member = order.Text("d_username");
  if (change.send_message && !member.empty()) {
    ctx.db().Insert("Kestrune_Message", {{"d_username", member},
                                         {"d_sendtime", ctx.now()},
                                         {"d_title", change.topic},
                                         {"d_content", change.text},
                                         {"d_flag", 1},
                                         {"d_readflag", 0}});
  }
  tx.Commit();

  WriteMessageBox(ctx, "修改订单信息成功",
                  {{"重新修改", OrderDetailUrl(order.id())}, {kBackToList, kOrderListUrl}});
}

// Only the orders go: their lines and cards, the ledgers, the balances and the sales counters
// stay as they are, so deleting a paid order refunds nothing.
void AdminOrderDel(RequestContext& ctx) {
  constexpr char kNone[] = "提示：请先选择记录再操作！";
  ctx.db().Execute("delete from Kestrune_Order where d_id in ?", ReadSelection(ctx, kNone, kNone));
  WriteMessageBox(ctx, "删除信息成功！", {{kBackToList, kOrderListUrl}});
}

}  // namespace kestrune
