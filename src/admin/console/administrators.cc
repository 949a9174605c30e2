/*
 * Lists the console's accounts and adds, edits and deletes them, and sets the rights of each.
 * Accounts lie in one table and grants in another, tied together by the account's name and not by
 * its id. A rename, a deletion or a new claim on a name must therefore change both tables within
 * one transaction. AdminManager writes the frame of the page and picks the handler by the
 * request's action, with the list as the fallback. The request value "username" is both the list's
 * filter and the name typed into the forms.
 */
#include "admin/console/administrators.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/md5.h"
#include "core/validators.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_manager";
constexpr char kAddUrl[] = "?m=admin_manager&action=add";
constexpr SqlName kTable = "Kestrune_Admin";
constexpr SqlName kGrants = "Kestrune_ManagerFunction";

// A new account and a changed one are held to different limits.
struct AccountRules {
  // A display width, not a count of bytes. It bounds the password as well as the name.
  std::int64_t most_width;
  const char* name_empty;
  const char* name_too_wide;
};

constexpr AccountRules kNewAccount = {50, "提示：用户名不允许为空！", "提示：用户名超过最大长度！"};
constexpr AccountRules kChangedAccount = {20, "提示：用户姓名不允许为空！",
                                          "提示：用户姓名超过最大长度！"};

// The list's filter and the forms' name field are one value, so a save leads back to its row.
std::string ManagerSearchName(RequestContext& ctx) {
  return SafeRequestText(ctx.Param("username"));
}

std::string FilteredListUrl(RequestContext& ctx) {
  return MakeUrl(kListUrl, {{"username", ManagerSearchName(ctx)}});
}

// The checks run from empty to malformed to too wide, and the first that fails decides the
// message. They see the name after SafeRequestText, which is also the form that is stored.
std::string ReadName(RequestContext& ctx, const AccountRules& rules) {
  std::string name = ManagerSearchName(ctx);
  if (name.empty()) Refuse(rules.name_empty);
  if (!IsSafeName(name)) Refuse("提示：用户名格式不对！");
  RequireWidth(name, rules.most_width, rules.name_too_wide);
  return name;
}

// The width must be judged on the typed password, since an MD5 digest has the same length whatever
// went in. A width of 5 is refused and 6 passes; the upper limit is 50 for a new account and 20
// for a changed one.
std::string DigestPassword(std::string_view password, const AccountRules& rules) {
  if (GetTextWidth(password) < 6) Refuse("提示：用户密码最小六位！");
  RequireWidth(password, rules.most_width, "提示：用户密码超过最大长度！");
  return HashMd5(password);
}

// Leaves the commit to the caller, so that an account and its grants change together or not at
// all.
void RevokeAll(Database& db, const std::string& name) {
  db.Execute("delete from ? where d_adminname = ?", kGrants, name);
}

// Grants follow the name. Any that lie under a free name must not fall to whoever takes it.
void ClaimName(Database& db, const std::string& name) {
  // Callers open their transaction first, so this check, the clean-up below and the write that
  // follows belong together.
  if (db.Exists("select 1 from ? where d_name = ?", kTable, name)) {
    Refuse("提示：您选择的用户名" + name + "已经存在！");
  }
  RevokeAll(db, name);
}

void AdminManagerList(RequestContext& ctx) {
  const std::string url = FilteredListUrl(ctx);
  // An empty filter gives the pattern "%%", which matches any name, while "adm" gives "%adm%".
  const AdminPager pager = OpenAdminPager(
      ctx,
      {.from = Sql("? where d_name like ?", kTable, "%" + ManagerSearchName(ctx) + "%"),
       .order = Sql("d_addtime desc, d_id desc")},
      url);
  ListTable list({{"用户名"},
                  {"注册时间"},
                  {"添加人"},
                  {"登陆次数"},
                  {"最后一次时间"},
                  {"设置权限"},
                  {SelectAllBox()}},
                 MakeUrl(url, {{"action", ""}}));
  for (const DbRow& admin : pager.Records) {
    // The edit link names the row by its id, but the rights link and the tick box carry the name,
    // because the actions "set" and "del" work by name.
    const std::string name = admin.Text("d_name");
    list.AddRow({LinkTo(MakeUrl(url, {{"action", "edit"}, {"id", admin.id()}}), name),
                 admin.Date("d_addtime"), admin.Text("d_adduser"), admin.Int("d_loginnum"),
                 admin.Date("d_lastlogintime"),
                 LinkTo(MakeUrl(url, {{"action", "set"}, {"id", name}}), "设置权限"),
                 SelectBox(name)});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删除"}}));
}

void AdminManagerAdd(RequestContext& ctx) {
  FormTable form(MakeUrl(kListUrl, {{"action", "save"}}));
  form.SetHintHeading("相关说明");
  form.AddRow("用 户 名：", TextInput("username", "", 35, 20), RequiredHint("用户的名称显示用"));
  form.AddRow("用户密码：", PasswordInput("password", 35, 20), RequiredHint("密码最少六位"));
  ctx.Write(form.Finish(kListUrl));
}

void AdminManagerSave(RequestContext& ctx) {
  // Name and password are judged before the transaction opens, so a badly filled form changes
  // nothing.
  const std::string name = ReadName(ctx, kNewAccount);
  const std::string digest =
      DigestPassword(RequireText(ctx, "password", "提示：密码不允许为空！"), kNewAccount);

  Transaction tx(ctx.db());
  ClaimName(ctx.db(), name);
  ctx.db().Insert(kTable, {{"d_name", name},
                           {"d_password", digest},
                           {"d_addtime", ctx.now()},
                           {"d_adduser", ctx.AdminName()}});
  tx.Commit();

  WriteMessageBox(ctx, "新增用户成功！",
                  {{"返回新增", kAddUrl}, {kBackToList, FilteredListUrl(ctx)}});
}

// An empty password keeps the stored one.
void UpdateAccount(RequestContext& ctx) {
  const std::string name = ReadName(ctx, kChangedAccount);
  Fields changes = {{"d_name", name}};
  if (const std::string password = ctx.Param("password"); !password.empty()) {
    changes.emplace_back("d_password", DigestPassword(password, kChangedAccount));
  }
  const std::int64_t id = RequireId(ctx, "id");

  Transaction tx(ctx.db());
  // The old name has to be read before the update, as the grants are still filed under it.
  const std::string old_name = OrRefuse(ctx.db().Find(kTable, id)).Text("d_name");
  // A save that only changes the password keeps the name, and ClaimName would then find the
  // account itself and refuse. Asking the database, rather than comparing strings here, makes the
  // test follow the same equality as the check in ClaimName.
  if (!ctx.db().Exists("select 1 from ? where d_id = ? and d_name = ?", kTable, id, name)) {
    ClaimName(ctx.db(), name);
  }
  ctx.db().Update(kTable, id, changes);
  // Renaming "li" to "wang" first drops the grants left under "wang", in ClaimName, and then
  // refiles those of "li" under "wang". With an unchanged name this has no effect.
  ctx.db().Execute("update ? set d_adminname = ? where d_adminname = ?", kGrants, name, old_name);
  tx.Commit();

  WriteMessageBox(ctx, "信息更新成功！",
                  {{"返回重新修改", MakeUrl(kListUrl, {{"action", "edit"}, {"id", id}})},
                   {kBackToList, FilteredListUrl(ctx)}});
}

void AdminManagerEdit(RequestContext& ctx) {
  // One action both shows the form and stores it: the form below posts to an address with save=1,
  // and that mark in the query string leads here.
  if (ctx.request.QueryString("save") == "1") return UpdateAccount(ctx);

  const DbRow admin = OrRefuse(ctx.db().Find(kTable, RequireId(ctx, "id")));
  FormTable form(MakeUrl(kListUrl, {{"action", "edit"}, {"id", admin.id()}, {"save", 1}}));
  form.SetHintHeading("相关说明");
  form.AddRow("用 户 名：", TextInput("username", admin.Text("d_name"), 35, 50),
              Hint("用户的名称显示用"));
  form.AddRow("用户密码：", PasswordInput("password", 35, 20), Hint("密码最少六位"));
  ctx.Write(form.Finish(FilteredListUrl(ctx)));
}

void AdminManagerDel(RequestContext& ctx) {
  // The list's tick boxes hold names, not ids, so the value is split here instead of going through
  // ReadSelection, which expects an id list.
  const std::string names = RequireText(ctx, "selectdel", "提示：请选择记录再删除！");

  Transaction tx(ctx.db());
  for (const std::string& item : Split(names, ",")) {
    const std::string name = SafeRequestText(item);
    ctx.db().Execute("delete from ? where d_name = ?", kTable, name);
    // Runs even when no account bore the name, which also clears grants that were left under it.
    RevokeAll(ctx.db(), name);
  }
  tx.Commit();

  ctx.response.Redirect(kListUrl);
}

void WriteRightsPage(RequestContext& ctx, const std::string& name) {
  // The subquery counts this account's grants of each right, so one query yields both the full
  // catalogue and the ticks. A right that the account lacks still appears, with a count of 0 and
  // an empty box.
  const DbRecordset rights = ctx.db().Query(
      "select d_code, d_name, d_desc, (select count(*) from ? where d_adminname = ?"
      " and d_functioncode = d_code) as d_grants from Kestrune_Function order by d_order, d_code",
      kGrants, name);
  // The account's name travels in the form's address, where AdminManagerSet reads it from the
  // query string; the boxes supply only the codes.
  ListTable list({{"功能名称"}, {"说明"}, {SelectAllBox(), "45"}},
                 MakeUrl(kListUrl, {{"action", "set"}, {"save", 1}, {"id", name}}));
  for (const DbRow& right : rights) {
    list.AddRow({LeftAligned(right.Text("d_name")), LeftAligned(right.Text("d_desc")),
                 CheckBox("functioncode", right.Text("d_code"), right.Int("d_grants") > 0)});
  }
  // With no rights to list, the button is disabled, as a save could then only revoke.
  list.AddWideRow(Markup("<center><input type=submit value='授 权'{}>&nbsp;{}</center>",
                         rights.empty() ? " disabled" : "",
                         LinkButton("返 回", FilteredListUrl(ctx))));
  ctx.Write(
      "<table class=navi align=center cellspacing=0><tr><td>以下为用户{}所具有的功能</td></tr>"
      "</table><br>{}",
      name, list.Finish());
}

void AdminManagerSet(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.request.QueryString("id"));
  if (ctx.Param("save") != "1") return WriteRightsPage(ctx, name);

  Transaction tx(ctx.db());
  // A browser posts only the ticked boxes, so the posted codes are the whole new set: the old
  // grants go first, then each code is added. When no box is ticked, the account ends up with no
  // grants. The transaction keeps a failure halfway from losing the old set.
  RevokeAll(ctx.db(), name);
  for (const std::string& code : ctx.request.Items("functioncode")) {
    ctx.db().Insert(kGrants, {{"d_adminname", name}, {"d_functioncode", SafeRequestText(code)}});
  }
  tx.Commit();

  WriteMessageBox(ctx, "授权成功！",
                  {{"返回重新修改", MakeUrl(kListUrl, {{"action", "set"}, {"id", name}})},
                   {kBackToList, kListUrl}});
}

}  // namespace

void AdminManager(RequestContext& ctx) {
  WriteAdminHead(ctx);
  // The search box shows the current "username", so after a save it holds the name that was just
  // posted.
  WriteLocationBar(
      ctx, "用户管理>>管理后台用户", {{"所有用户", kListUrl}, {"新增管理用户", kAddUrl}},
      FilterForm(kListUrl, Markup("用户名：{}", TextInput("username", ManagerSearchName(ctx), 10)),
                 {.form = "myform"}));
  RunAction(ctx,
            {{"add", AdminManagerAdd},
             {"save", AdminManagerSave},
             {"edit", AdminManagerEdit},
             {"del", AdminManagerDel},
             {"set", AdminManagerSet}},
            AdminManagerList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
