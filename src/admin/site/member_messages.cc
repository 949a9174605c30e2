#include "admin/site/member_messages.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_onlinemsg";
constexpr char kSendUrl[] = "?m=admin_onlinemsg&action=send";
constexpr SqlName kTable = "Kestrune_Message";

// The values of d_flag.
constexpr int kFromMember = 0;
constexpr int kFromShop = 1;

struct MessageFilter {
  explicit MessageFilter(RequestContext& ctx)
      : name(SafeRequestText(ctx.Param("qusername"))), from_shop(ReadFlagFilter(ctx, "qflag")) {}

  std::string name;
  std::optional<bool> from_shop;
};

std::string EditUrl(std::int64_t id) { return MakeUrl(kListUrl, {{"action", "edit"}, {"id", id}}); }

void WriteOnlineMsgLocationBar(RequestContext& ctx) {
  const MessageFilter filter(ctx);
  const Html fields = Markup(
      "用户名：{} 标志:{}", TextInput("qusername", filter.name, 10),
      BuildSelectBox("qflag", {{kFromMember, "发"}, {kFromShop, "收"}}, filter.from_shop, "全部"));
  WriteLocationBar(ctx, "信息管理>>在线消息管理", {{"所有记录", kListUrl}, {"发送短信", kSendUrl}},
                   FilterForm(kListUrl, fields, kSelFormNames));
}

std::vector<Cell> MessageCells(const DbRow& message) {
  const bool from_member = message.Int("d_flag") == kFromMember;
  const std::string member = message.Text("d_username");
  // A message needs no title, but its link needs something to click on.
  const std::string title =
      message.Text("d_title").empty() ? "（无标题）" : message.Text("d_title");
  return {message.id(),
          member,
          from_member ? Markup("<span class=red>发</span>") : Markup("<span class=blue>收</span>"),
          LeftAligned(LinkTo(EditUrl(message.id()), title)),
          FormatDateByCode(message["d_sendtime"], DateStyle::kDate),
          FormatFlagMark(message.Flag("d_readflag")),
          from_member ? LinkTo(MakeUrl(kSendUrl, {{"user", member}}), "回复") : Markup("&nbsp;"),
          SelectBox(message.id())};
}

void AdminOnlineMsgList(RequestContext& ctx) {
  const MessageFilter filter(ctx);
  SqlText from = Sql("? where d_username like ?", kTable, Containing(filter.name));
  if (filter.from_shop) from.Append(" and d_flag = ?", *filter.from_shop);
  const std::string url =
      MakeUrl(kListUrl, {{"qusername", filter.name}, {"qflag", filter.from_shop}});
  const AdminPager pager =
      OpenAdminPager(ctx, {.from = from, .order = Sql("d_sendtime desc, d_id desc")}, url);

  ListTable list({{"ID", "7%"},
                  {"用户名", "10%"},
                  {"标志", "10%"},
                  {"标题", "30%"},
                  {"发送时间", "10%"},
                  {"是否阅读", "10%"},
                  {"回复信息", "10%"},
                  {SelectAllBox(), "10%"}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& message : pager.Records) list.AddRow(MessageCells(message));
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

void AdminOnlineMsgSend(RequestContext& ctx) {
  const Options levels =
      OptionsFrom(ctx.db().Query("select d_name, d_id from Kestrune_UserLevel order by d_id"));
  const auto choice = [](int value, const char* caption) {
    return RadioButtons("d_usertype", {{value, caption}}, 1);
  };
  FormTable form(MakeUrl(kListUrl, {{"action", "save"}}));
  form.SetName("form1");
  form.AddRow("收信人：",
              Markup("{}{}<br>{}{}<br>{}", choice(1, "指定用户"),
                     TextInput("d_name", ctx.Param("user"), 40), choice(2, "用户等级"),
                     BuildSelectBox("d_userlevel", levels), choice(3, "所有用户")),
              Hint(Markup("选择接收短信的用户<br>对多个用户用,隔开，例如：admin,tubek,aaa")));
  form.AddRow("短信标题：", TextInput("d_title", "", 50), RequiredHint());
  form.AddRow("短信内容：", TextArea("d_reason", "", 50, 6));
  ctx.Write(form.FinishWith(SubmitButton("发 送", "btnAdd")));
}

// Typed names are not looked up among the members.
std::vector<std::string> ReadRecipients(RequestContext& ctx) {
  const std::string choice = ctx.Param("d_usertype");
  std::vector<std::string> names;
  if (choice == "1") {
    for (const std::string& piece : Split(SafeRequestText(ctx.Param("d_name")), ",")) {
      if (!Trim(piece).empty()) names.push_back(Trim(piece));
    }
    if (names.empty()) Refuse("提示：请指定用户！");
  } else if (choice == "2" || choice == "3") {
    SqlText members = Sql("select d_name from Kestrune_User");
    if (choice == "2") {
      members.Append(" where d_level = ?", RequireId(ctx, "d_userlevel", "提示：请选择用户等级！"));
    }
    for (const DbRow& member : ctx.db().Query("? order by d_id", members)) {
      names.push_back(member.Text("d_name"));
    }
  }
  return names;
}

void AdminOnlineMsgSave(RequestContext& ctx) {
  Transaction tx(ctx.db());
  for (const std::string& name : ReadRecipients(ctx)) {
    ctx.db().Insert(kTable, {{"d_username", name},
                             {"d_sendtime", ctx.now()},
                             {"d_title", ctx.Param("d_title")},
                             {"d_content", ctx.Param("d_reason")},
                             {"d_flag", kFromShop}});
  }
  tx.Commit();

  WriteMessageBox(ctx, kDone, {{"返回继续新增", kSendUrl}, {"查看列表", kListUrl}});
}

// Opening a member's message reads it. The shop's own are read by their members.
void AdminOnlineMsgEdit(RequestContext& ctx) {
  const DbRow message = OrRefuse(ctx.db().Find(kTable, ctx.RequireInt("id")));
  if (message.Int("d_flag") == kFromMember)
    ctx.db().Update(kTable, message.id(), {{"d_readflag", 1}});

  FormTable form(MakeUrl(kListUrl, {{"action", "update"}, {"id", message.id()}}));
  form.SetName("form1");
  form.AddRow("收信人：", message.Text("d_username"), Hint("选择接收短信的用户"));
  form.AddRow("短信标题：", TextInput("d_title", message.Text("d_title"), 50));
  form.AddRow("短信内容：", TextArea("d_content", message.Text("d_content"), 50, 6),
              Hint("短信内容"));
  ctx.Write(form.FinishWith(SubmitButton("确 定", "btnAdd") + LinkButton("返 回", kListUrl)));
}

void AdminOnlineMsgUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  const Fields text = {{"d_title", RequireText(ctx, "d_title", "提示：标题不允许为空！")},
                       {"d_content", ctx.Param("d_content")}};
  if (!ctx.db().Update(kTable, id, text)) Refuse();
  WriteMessageBox(ctx, "修改操作成功！", {{"重新修改", EditUrl(id)}, {kBackToList, kListUrl}});
}

void AdminOnlineMsgDel(RequestContext& ctx) {
  constexpr char kNone[] = "提示：您没有选择要删除的记录，请返回！";
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ReadSelection(ctx, kNone, kNone));
  WriteAlertAndRedirect(ctx, "删除操作成功！", kListUrl);
}

}  // namespace

void AdminOnlineMsg(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteOnlineMsgLocationBar(ctx);
  RunAction(ctx,
            {{"del", AdminOnlineMsgDel},
             {"send", AdminOnlineMsgSend},
             {"save", AdminOnlineMsgSave},
             {"edit", AdminOnlineMsgEdit},
             {"update", AdminOnlineMsgUpdate}},
            AdminOnlineMsgList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
