#include "storefront/guestbook.h"

#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/list_paging.h"

namespace kestrune {
namespace {

struct Author {
  std::string name;
  std::string email;
  std::string telephone;
};

Author MemberAuthor(RequestContext& ctx) {
  const DbRow member = OrRefuse(
      ctx.db().First("select d_email, d_tel from Kestrune_User where d_name = ?", ctx.MemberName()),
      "提示：您输入的用户不存在！");
  return {ctx.MemberName(), member.Text("d_email"), member.Text("d_tel")};
}

Author GuestAuthor(const RequestContext& ctx) {
  Author guest = {SafeRequestText(ctx.Param("d_username")), ctx.Param("d_useremail"),
                  ctx.Param("d_usertel")};
  if (guest.name.empty()) Refuse("提示：名称不能为空！");
  if (!guest.email.empty() && !IsValidEmail(guest.email)) Refuse("提示：邮件格式不对！");
  return guest;
}

// A guest can type any name, so only a member's own message counts as the reader's.
bool MayRead(const DbRow& message, const std::string& reader) {
  return !message.Flag("d_safeflag") || (message.Flag("d_usertype") && !reader.empty() &&
                                         EqualsIgnoreCase(message.Text("d_username"), reader));
}

}  // namespace

void PageGuestbookList(RequestContext& ctx) {
  LoadListPage(ctx, "guestbooklist", 20, "?t=guestbooklist&",
               {.from = Sql("Kestrune_GuestMsg"), .order = Sql("d_id desc")});
}

void BlockGuestbookList(Block& block) {
  const std::string reader = block.ctx.MemberName();
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& message, Row& row) {
    const bool answered = message.Flag("d_replyflag");
    std::string content = message.Text("d_content");
    std::string reply = answered ? message.Text("d_reply") : "请等待我们的回复";
    if (!MayRead(message, reader)) content = reply = "本用户设置保密留言，只有店主可以查看！";

    row.flags.Set("rows", NumberListRow(block.ctx, "gb_", row));
    row.flags.Set("reply", answered);
    for (const std::string key :
         {"id", "username", "useremail", "usertel", "ip", "replyflag", "safeflag", "addtime"}) {
      row.values.Set("gb_" + key, message["d_" + key]);
    }
    row.values.Set("gb_usertype", message.Flag("d_usertype") ? "注册用户" : "游客");
    row.values.SetLines("gb_content", content);
    row.values.SetLines("gb_reply", reply);
  });
}

void DoGuestbookSave(RequestContext& ctx) {
  const std::string content = ctx.Param("d_content");
  if (content.empty()) Refuse("提示：内容不能为空！");
  const bool is_member = !ctx.MemberName().empty();
  const Author author = is_member ? MemberAuthor(ctx) : GuestAuthor(ctx);

  ctx.db().Insert("Kestrune_GuestMsg", {{"d_username", author.name},
                                        {"d_useremail", author.email},
                                        {"d_usertel", author.telephone},
                                        {"d_usertype", is_member},
                                        {"d_ip", ctx.request.ClientAddress()},
                                        {"d_content", content},
                                        {"d_safeflag", IsNumeric(ctx.Param("d_safeflag"))},
                                        {"d_addtime", ctx.now()}});

  ctx.InfoMessage = "新增留言操作成功！";
  ctx.RedirectUrl = "?t=guestbooklist";
}

}  // namespace kestrune
