// An order's page: the consignee and the memo, the fees, the state with a message to the member,
// and the lines, whose card goods have buttons that mail the cards.
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/orders/order_pages.h"
#include "core/cards.h"
#include "core/formats.h"
#include "core/orders.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// The message proposed to the member for a state; nothing for a number that is no state.
std::string GetOrderMessageTemplate(const RequestContext& ctx, std::int64_t state) {
  if (FormatOrderState(state).empty()) return "";
  // The configuration holds one text per state, under a name that ends in the state's number:
  // state 2 reads d_messagetemplate2. Changing a state's code therefore detaches it from its text.
  return ctx.config().Text("d_messagetemplate" + std::to_string(state));
}

// The eight states in code order; none at all for a number that is no state.
Html BuildOrderStateOptions(std::int64_t state) {
  Html options;
  // Without this check an unknown state would list all the states with none marked as selected,
  // and a browser then shows the first one as if it were the order's own.
  if (FormatOrderState(state).empty()) return options;
  for (std::int64_t code = kOrderNew; code <= kOrderReceived; ++code) {
    options.Append("<option value='{}'{}>{}</option>", code, code == state ? " selected" : "",
                   FormatOrderState(code));
  }
  return options;
}

// The content spans three columns, so that the row fills the same four-column grid as the rows of
// FeeRow.
Html LabelRow(std::string_view label, const Html& content) {
  return Markup("<tr><td>{}</td><td colspan=3>{}</td></tr>", label, content);
}

Html FeeRow(std::string_view name_label, const Html& name, std::string_view fee_label, Money fee) {
  return Markup(
      "<tr><td width='15%'>{}</td><td width='35%'>{}</td><td width='15%'>{}</td>"
      "<td width='35%' align=right>{} 元</td></tr>",
      name_label, name, fee_label, FormatAmount(fee));
}

// Mixes plain text with inputs. The five consignee fields and the memo can be edited, while the
// fees, the total and the member are shown as text and are not sent back as inputs. StateForm
// takes the table as its preamble, because the save action reads these fields from the same
// request as the new state.
Html ConsigneeTable(const RequestContext& ctx, const DbRow& order) {
  const std::string member = order.Text("d_username");
  Html rows = Markup("<tr><th colspan=4>订单号为：{}的明细列表</th></tr>", order.Text("d_orderid"));
  rows += LabelRow("订货日期：", FormatDateByCode(order["d_addtime"], DateStyle::kDate));
  // A guest's order has an empty d_username. Its cell stays blank rather than linking to a user
  // page without a name.
  rows += LabelRow(
      "订 货 人：",
      member.empty()
          ? Html()
          : LinkTo(MakeUrl("?m=admin_user", {{"action", "edit"}, {"name", member}}), member));
  // Each column name is also the name of the input, and ReadOrderChange asks for the fields under
  // these same names. Renaming one on this side alone would make the save miss a field that it
  // requires.
  constexpr std::pair<const char*, const char*> kConsignee[] = {
      {"收 货 人：", "d_receiver"},        {"收货邮件：", "d_receiveemail"},
      {"收货电话：", "d_receivetel"},      {"详细地址：", "d_receiveaddress"},
      {"邮政编码：", "d_receivepostcode"},
  };
  for (const auto& [label, column] : kConsignee) {
    rows += LabelRow(label, TextInput(column, order.Text(column), 50));
  }
  rows += LabelRow("订单附言：", TextArea("d_memo", order.Text("d_memo"), 50, 8));
  rows +=
      FeeRow("配送方式：", order.Text("d_delivername"), "配送费用：", order.Amount("d_deliverfee"));
  rows += FeeRow("支付方式：", order.Text("d_payname"), "支付费用：", order.Amount("d_payfee"));
  // The points are a plain count and not money, so they skip FormatAmount. The word printed before
  // them is the shop's own name for its points, from the configuration.
  rows.Append(
      "<tr><td>总计金额：</td><td colspan=3 align=right>{}(其中使用人民币支付：{} {}支付：{})</td>"
      "</tr>",
      FormatAmount(order.Amount("d_totalmoney")), FormatAmount(order.Amount("d_productmoney")),
      ctx.config().Text("d_wbname"), order.Int("d_usewb"));
  return Markup("<table class=list align=center cellspacing=1>{}</table><br>", rows);
}

// Choosing a state proposes its message.
Html StateScript(const RequestContext& ctx, const DbRow& order) {
  const std::string topic = "订单通知：订单号" + order.Text("d_orderid");
  Html cases;
  // The select's onchange passes selectedIndex, a position, while the cases carry state codes. The
  // two agree only while the codes start at 0 without gaps and BuildOrderStateOptions lists them
  // in the same order. Sorting or filtering the options would propose the wrong message.
  for (std::int64_t state = kOrderNew; state <= kOrderReceived; ++state) {
    // Both values land inside double-quoted script strings, so they go through InScript: a quote
    // or a line break in a template would otherwise end the string early.
    cases.Append(
        "case {}:\r\ndocument.myform.msg_topic.value=\"{}\";\r\n"
        "document.myform.msg_word.value=\"{}\";\r\nbreak;\r\n",
        state, InScript(topic), InScript(GetOrderMessageTemplate(ctx, state)));
  }
  return Markup(
      "<script language=javascript>\r\n<!--\r\nfunction changetypes(v){\r\nswitch(v){\r\n{}}\r\n}"
      "\r\n//-->\r\n</script>",
      cases);
}

Html StateForm(const RequestContext& ctx, const DbRow& order) {
  const std::int64_t state = order.Int("d_state");
  FormTable form(MakeUrl(kOrderListUrl, {{"action", "setflag"}, {"id", order.id()}}));
  form.SetPreamble(ConsigneeTable(ctx, order));
  form.AddRow("订单状态：",
              Markup("<select name=d_state onchange='changetypes(this.selectedIndex)'>{}</select>",
                     BuildOrderStateOptions(state)),
              Hint("当前订单状态"));
  // The box starts unticked, so a plain save sends no message. Its value 1 is what ReadOrderChange
  // compares with. The title also starts empty and is filled in by the script when another state
  // is chosen; ticking the box with an empty title makes the save refuse.
  form.AddRow("发送消息：", CheckBox("d_sendflag", 1, false), Hint("是否发送消息"));
  form.AddRow("消息标题：", TextInput("msg_topic", "", 30), RequiredHint("消息标题"));
  form.AddRow("消息内容：", TextArea("msg_word", GetOrderMessageTemplate(ctx, state), 50, 6),
              Hint("消息详细内容"));
  // The member and the state that the page showed. Saving takes the member from the stored order
  // and refuses when the order has moved on since.
  form.AddHidden("hiddenuser", order.Text("d_username"));
  form.AddHidden("hiddenstate", state);
  return form.FinishWith(SubmitButton("修 改") + Markup("&nbsp;") +
                         LinkButton("返 回", kOrderListUrl));
}

Html CardButtons(const DbRow& line) {
  const std::int64_t id = line.id();
  if (!line.Flag("d_sendflag")) {
    return PopupButton("发送虚拟产品",
                       MakeUrl(kOrderListUrl, {{"action", "send"}, {"detailid", id}}), 400, 200);
  }
  // In an order line d_orderid holds the row id of the order, the value that LinesTable queries
  // by. In Kestrune_Order the column of the same name is the order number shown to people, so the
  // two must not be swapped.
  const UrlParameters cards = {
      {"detailid", id}, {"productid", line.Int("d_productid")}, {"orderid", line.Int("d_orderid")}};
  return PopupButton("查看已发送", MakeUrl(MakeUrl(kOrderListUrl, {{"action", "view"}}), cards),
                     500, 350) +
         Markup(" ") +
         PopupButton("重新发送", MakeUrl(MakeUrl(kOrderListUrl, {{"action", "resend"}}), cards),
                     400, 200);
}

Html LinesTable(RequestContext& ctx, std::int64_t order_id) {
  const DbRecordset lines = ctx.db().Query(
      "select * from Kestrune_OrderDetail where d_orderid = ? order by d_id", order_id);
  // An order without lines gets no table at all, not a bare header.
  if (lines.empty()) return {};
  ListTable list({{"商品编码"},
                  {"商品名称"},
                  {"商品价格（元）"},
                  {"数量"},
                  {"计量单位"},
                  {Markup("支付{}数量", ctx.config().Text("d_wbname"))},
                  {"发送虚拟产品"}});
  for (const DbRow& line : lines) {
    // These three cells are built by name because their alignment is set before they join the row.
    Cell price(FormatAmount(line.Amount("d_price")));
    Cell quantity(line.Int("d_productnum"));
    Cell points(line.Int("d_wbnum"));
    price.align = quantity.align = points.align = "right";
    list.AddRow({line.Text("d_productcode"), line.Text("d_productname"), price, quantity,
                 line.Text("d_productunit"), points,
                 IsCardLine(line) ? CardButtons(line) : Html("实体商品")});
  }
  return Markup("<br>") + list.Finish();
}

}  // namespace

void AdminOrderDetail(RequestContext& ctx) {
  // The row is read once and shared, so the state shown in the select and the one kept in
  // hiddenstate cannot differ. An unknown order is refused before this page writes its script or
  // form.
  const DbRow order =
      OrRefuse(ctx.db().Find("Kestrune_Order", RequireId(ctx, "orderid")), kBadParameter);
  ctx.Write(StateScript(ctx, order));
  ctx.Write(StateForm(ctx, order));
  ctx.Write(LinesTable(ctx, order.id()));
}

}  // namespace kestrune
