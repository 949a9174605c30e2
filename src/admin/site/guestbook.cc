#include "admin/site/guestbook.h"

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_feedback";
constexpr SqlName kTable = "Kestrune_GuestMsg";

std::string FilteredListUrl(RequestContext& ctx) {
  return MakeUrl(kListUrl, {{"replyflag", ReadFlagFilter(ctx, "replyflag")}});
}

Html Writer(const DbRow& message) {
  const std::string email = Trim(message.Text("d_useremail"));
  return Markup(
      "留言者:<span class=red>{}</span>&nbsp;&nbsp;&nbsp;&nbsp;"
      "发表时间：<span class=red>{}</span>&nbsp;&nbsp;&nbsp;&nbsp;"
      "留言者邮件：<a href='mailto:{}' title='此用户访问IP地址是：{}'><span class=red>{}</span></a>"
      "&nbsp;&nbsp;&nbsp;&nbsp;电话：<span class=red>{}</span>",
      message.Text("d_username"), FormatDateByCode(message["d_addtime"], DateStyle::kDate), email,
      Trim(message.Text("d_ip")), email, message.Text("d_usertel"));
}

void WriteGuestMessage(RequestContext& ctx, const DbRow& message) {
  const bool replied = message.Int("d_replyflag") != 0;
  const auto url = [&](std::string_view action) {
    return MakeUrl(kListUrl, {{"action", action}, {"id", message.id()}});
  };
  ctx.Write(
      "<table class=list align=center cellspacing=1>"
      "<tr><td align=left>{}</td><td align=center width='10%' nowrap>{} | {}</td></tr>"
      "<tr><td colspan=2>留言内容：{}</td></tr><tr><td colspan=2>{}</td></tr></table>"
      "<hr height=1 width='98%'>",
      Writer(message), LinkTo(url("edit"), replied ? "修 改" : "回 复"),
      ConfirmedLink(url("del"), "删 除", "您确定删除吗？"), EncodeHtml(message.Text("d_content")),
      replied ? Markup("回复内容：{}", EncodeHtml(message.Text("d_reply")))
              : Markup("<span class=gray>管理员还未回复</span>"));
}

void AdminFeedbackList(RequestContext& ctx) {
  SqlText from = Sql("?", kTable);
  if (const auto replied = ReadFlagFilter(ctx, "replyflag")) {
    from.Append(" where d_replyflag = ?", *replied);
  }
  const AdminPager pager = OpenAdminPager(
      ctx, {.from = from, .order = Sql("d_addtime desc, d_id desc")}, FilteredListUrl(ctx));
  for (const DbRow& message : pager.Records) WriteGuestMessage(ctx, message);
  ctx.Write("<table class=list align=center cellspacing=1><tr><td colspan=2>{}</td></tr></table>",
            pager.Records.empty() ? Html("暂无此类数据！") : pager.Bar());
}

void AdminFeedbackEdit(RequestContext& ctx) {
  const DbRow message = OrRefuse(ctx.db().Find(kTable, ctx.RequireInt("id")));
  ctx.Write(
      "<form action='{}' method=post name=form1><table class=form align=center cellspacing=1>"
      "<tr><td colspan=2>留言信息：<br><div style='padding-left:2em'>{}</div></td></tr>"
      "<tr><td width='15%'>回复信息： </td><td>{}</td></tr>"
      "<tr><td colspan=2 align=center>{}{}</td></tr></table></form>",
      MakeUrl(FilteredListUrl(ctx), {{"action", "save"}, {"id", message.id()}}),
      EncodeHtml(Trim(message.Text("d_content"))),
      TextArea("Restore", Trim(message.Text("d_reply")), 68, 8), SubmitButton("提交回复", "Submit"),
      Button(kBackToList, Markup("history.back()")));
}

void AdminFeedbackSave(RequestContext& ctx) {
  const std::int64_t id = ctx.RequireInt("id");
  const std::string reply = Trim(ctx.request.Form("Restore"));
  if (!ctx.db().Update(kTable, id, {{"d_reply", reply}, {"d_replyflag", 1}})) Refuse();

  const std::string list_url = FilteredListUrl(ctx);
  WriteMessageBox(ctx, "回复信息更新成功！",
                  {{"返回重新修改", MakeUrl(list_url, {{"action", "edit"}, {"id", id}})},
                   {kBackToList, list_url}});
}

void AdminFeedbackDel(RequestContext& ctx) {
  ctx.db().Execute("delete from ? where d_id = ?", kTable, ctx.RequireInt("id"));
  WriteRedirectScript(ctx, FilteredListUrl(ctx));
}

}  // namespace

void AdminFeedback(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "信息管理>>留言反馈管理",
                   {{"所有留言", kListUrl},
                    {"查看未回复的留言", MakeUrl(kListUrl, {{"replyflag", 0}})},
                    {"查看已回复的留言", MakeUrl(kListUrl, {{"replyflag", 1}})}});
  RunAction(ctx,
            {{"del", AdminFeedbackDel}, {"save", AdminFeedbackSave}, {"edit", AdminFeedbackEdit}},
            AdminFeedbackList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
