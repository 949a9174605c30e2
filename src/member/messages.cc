/*
 * Carries messages between a member and the shop in one table, Kestrune_Message, where d_flag
 * tells the direction and d_username is the member either way. The list page loads the shop's
 * messages for its block to render, and each row links to the detail page by msgid. Messages to
 * the shop go through SendMessageToShop, which order cancellation uses too.
 */
#include "member/messages.h"

#include "core/member_login.h"
#include "platform/url.h"
#include "templating/list_paging.h"

namespace kestrune {
namespace {

// Kestrune_Message.d_flag.
enum Sender { kFromMember = 0, kFromShop = 1 };

void PageMemberMsgSendSave(RequestContext& ctx) {
  const std::string title = ctx.Param("d_title");
  // Only the title is required; an empty content is stored as it is.
  if (title.empty()) Refuse("提示：主题不能为空！");
  SendMessageToShop(ctx, title, ctx.Param("d_content"));

  ctx.InfoMessage = "提示：消息发送成功！";
  ctx.RedirectUrl = "?t=membermsgsend";
}

}  // namespace

void PageMemberMsgList(RequestContext& ctx) {
  const std::string member = RequireMember(ctx, kLogInToEnter);
  LoadListPage(
      ctx, "membermsglist", 20, "?t=membermsglist&",
      {.select = Sql("d_id, d_sendtime, d_readflag, d_title"),
       .from = Sql("Kestrune_Message where d_username = ? and d_flag = ?", member, kFromShop),
       .order = Sql("d_id desc")});
}

void BlockMemberMsgList(Block& block) {
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& message, Row& row) {
    row.flags.Set("rows", NumberListRow(block.ctx, "msg_", row));
    // The flag lets the template choose by read state, while msg_readflag below gives the same
    // state as text.
    row.flags.Set("read", message.Flag("d_readflag"));
    row.values.Set("msg_id", message.id());
    row.values.Set("msg_sendtime", message.Date("d_sendtime"));
    row.values.Set("msg_title", message.Text("d_title"));
    row.values.Set("msg_detailurl", MakeUrl("?t=membermsgdetail", {{"msgid", message.id()}}));
    row.values.Set("msg_readflag", message.Flag("d_readflag") ? "是" : "否");
  });
}

void PageMemberMsgDetail(RequestContext& ctx) {
  const std::string member = RequireMember(ctx);
  // The name in the condition makes another member's msgid fail just like an unknown one.
  const DbRow message =
      OrRefuse(ctx.db().First("select * from Kestrune_Message where d_id = ? and d_username = ?",
                              ctx.RequireInt("msgid"), member));
  // Skips the write when the message has been read before.
  if (!message.Flag("d_readflag")) {
    ctx.db().Update("Kestrune_Message", message.id(), {{"d_readflag", 1}});
  }
  ctx.values.Set("id", message.id());
  ctx.values.Set("title", message.Text("d_title"));
  ctx.values.SetLines("content", message.Text("d_content"));
}

void PageMemberMsgSend(RequestContext& ctx) {
  RequireMember(ctx);
  if (ctx.Param("action") == "save") return PageMemberMsgSendSave(ctx);
  const std::string order_number = ctx.Param("orderid");
  // With orderid 1001 the topic reads "关于订单号为1001的消息"; without an order it stays empty.
  ctx.values.Set("topic", order_number.empty() ? "" : "关于订单号为" + order_number + "的消息");
}

void SendMessageToShop(RequestContext& ctx, std::string_view title, std::string_view content) {
  // Takes the sender from the context, so callers must have checked the login. It writes through
  // ctx.db(), so inside a caller's transaction the message is committed with the caller's changes.
  ctx.db().Insert("Kestrune_Message", {{"d_username", ctx.MemberName()},
                                       {"d_flag", kFromMember},
                                       {"d_sendtime", ctx.now()},
                                       {"d_title", title},
                                       {"d_content", content}});
}

}  // namespace kestrune
