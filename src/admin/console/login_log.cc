/*
 * Lists the logins to the console, for one account or for all, and deletes the ticked entries. The
 * chosen account travels as the request value "d_name", which the selector posts and the list's
 * address repeats, so that the choice survives paging and deletion.
 */
#include "admin/console/login_log.h"

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_loginlog";
// Lists everything, just as an empty choice does. It needs a value of its own because the
// selector's script ignores the empty caption entry and would not submit the form for it.
constexpr char kEveryone[] = "0";

std::string Filter(RequestContext& ctx) { return ctx.request.Item("d_name"); }

std::string FilteredListUrl(RequestContext& ctx) {
  return MakeUrl(kListUrl, {{"d_name", Filter(ctx)}});
}

// The choice travels in the field `d_name`, which the browser encodes in the page's character set.
Html BuildAdminNameSelect(RequestContext& ctx) {
  Options names =
      OptionsFrom(ctx.db().Query("select d_name, d_name from Kestrune_Admin order by d_id"));
  names.insert(names.begin(), {{"", "选择管理员"}, {kEveryone, "所有日志"}});
  return Markup(
      "<form name=selForm action='{}' method=post style='float:left'>选择管理员："
      "<select name=select onchange='if (this.value) { this.form.elements.d_name.value = "
      "this.value; this.form.submit(); }'>{}</select>{}</form>",
      kListUrl, BuildOptions(names, Filter(ctx)), HiddenInput("d_name", Filter(ctx)));
}

void AdminLoginLogList(RequestContext& ctx) {
  // The join sets the account's current total beside the count stored at each login. As an inner
  // join, it leaves out entries whose name matches no account. The id settles the order of logins
  // with the same time.
  PagedQuery query = {
      .select = Sql("l.*, a.d_loginnum"),
      .from = Sql("Kestrune_LoginLog l join Kestrune_Admin a on l.d_adminname = a.d_name"),
      .order = Sql("l.d_logintime desc, l.d_id desc")};
  if (const std::string name = Filter(ctx); !name.empty() && name != kEveryone) {
    // The condition is appended to the from part, and must be there before the pager is opened on
    // the query.
    query.from.Append(" where a.d_name = ?", SafeRequestText(name));
  }
  const AdminPager pager = OpenAdminPager(ctx, query, FilteredListUrl(ctx));

  ListTable list({{"ID", "7%"},
                  {"管理员"},
                  {"登陆时间"},
                  {"登陆IP"},
                  {"登陆累计"},
                  {"登陆总数"},
                  {SelectAllBox()}},
                 MakeUrl(FilteredListUrl(ctx), {{"action", ""}}));
  for (const DbRow& login : pager.Records) {
    list.AddRow({login.id(), login.Text("d_adminname"), login.Date("d_logintime"),
                 login.Text("d_ip"), login.Int("d_thisloginnum"), login.Int("d_loginnum"),
                 SelectBox(login.id())});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

void AdminLoginLogDel(RequestContext& ctx) {
  // ReadSelection is evaluated before Execute is called, so an empty or malformed selection is
  // refused and the delete does not run.
  ctx.db().Execute("delete from Kestrune_LoginLog where d_id in ?",
                   ReadSelection(ctx, "提示：您没有选择要删除的记录，请返回！"));
  WriteRedirectScript(ctx, FilteredListUrl(ctx));
}

}  // namespace

void AdminLoginLog(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>登陆日志管理", {}, BuildAdminNameSelect(ctx));
  RunAction(ctx, {{"del", AdminLoginLogDel}}, AdminLoginLogList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
