/*
 * Shows the console's login form, checks a posted name and password, and logs out. The check
 * compares the MD5 digest of the typed password with the stored one, then counts and logs the
 * login in one transaction. Only after that does the session receive the account's name, so an
 * unknown name or a wrong password leaves both the tables and the session as they were.
 */
#include "admin/console/login.h"

#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/md5.h"
#include "core/output.h"
#include "core/validators.h"

namespace kestrune {
namespace {

Html LoginFields(bool soft_keyboard) {
  // A readonly field takes no typing, so with this setting the password is entered through the
  // on-screen keyboard that opens on focus.
  const Html keyboard = Markup(
      " readonly onfocus=\"password1=this;showkeyboard();this.readOnly=1;Calc.password.value=''\"");
  return Markup(
      "<form name=loginform method=post action='?action=check'"
      " onkeydown='if(event.keyCode==13) return checkLoginForm()' target='_top'>"
      "<table cellpadding=6 align=center>"
      "<tr><td>用户名</td><td><input type=text name=usercode id=usercode size=16></td></tr>"
      "<tr><td>密　码</td><td><input type=password name=password size=16{}></td></tr>"
      "<tr><td></td><td><img src='admin/admin_login_button.gif' alt='登陆'"
      " onclick='return checkLoginForm()'></td></tr></table></form>",
      soft_keyboard ? keyboard : Html());
}

void AdminLoginForm(RequestContext& ctx) {
  ctx.Write(
      "<HTML><HEAD><TITLE>{}</TITLE>"
      "<META http-equiv=Content-Type content='text/html; charset=gb2312'>"
      "<LINK href='admin/login.css' type='text/css' rel='stylesheet'>"
      "<script src='admin/softkeyboard.js'></script><script src='admin/admin.js'></script></HEAD>"
      "<BODY bgColor=#d9ddf7 leftMargin=0  topMargin=0 MARGINHEIGHT='0' MARGINWIDTH='0'>"
      "<table width=732 border=0 cellpadding=0 cellspacing=0 align=center>"
      "<tr><td colspan=3><img src='admin/2_10.gif' alt=''></td></tr>"
      "<tr><td><img src='admin/2_11.gif' alt=''></td><td background='admin/1_12.gif'>{}</td>"
      "<td><img src='admin/1_13.gif' alt=''></td></tr>"
      "<tr><td colspan=3><img src='admin/1_14.gif' alt=''></td></tr></table></BODY></HTML>",
      kConsoleTitle, LoginFields(ctx.config().Flag("d_softkeyloginflag")));
}

void AdminLoginCheck(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.Param("usercode"));
  const std::string address = ctx.request.ClientAddress();

  // Opened before the account is read, so that the count is read and raised within the same
  // transaction.
  Transaction tx(ctx.db());
  const DbRow admin =
      OrRefuse(ctx.db().First("select * from Kestrune_Admin where d_name = ?", name),
               "提示：您输入的用户不存在！");
  if (HashMd5(ctx.Param("password")) != admin.Text("d_password")) {
    Refuse("提示：您输入的密码不正确！");
  }
  // The same number goes to the account as its running total and to the log as the number of this
  // login: with 7 on the account, both store 8.
  const std::int64_t count = admin.Int("d_loginnum") + 1;
  ctx.db().Update(
      "Kestrune_Admin", admin.id(),
      {{"d_loginnum", count}, {"d_lastlogintime", ctx.now()}, {"d_lastloginip", address}});
  ctx.db().Insert("Kestrune_LoginLog", {{"d_adminname", name},
                                        {"d_ip", address},
                                        {"d_thisloginnum", count},
                                        {"d_logintime", ctx.now()}});
  tx.Commit();

  // The session changes only after the commit, so an error while storing leaves nobody logged in.
  // Renew comes before Set, so that the name goes into the renewed session.
  ctx.session.Renew();
  ctx.session.Set(ctx.Key(kAdminNameKey), name);
  WriteRedirectScript(ctx, "?m=admin_index");
}

void AdminLoginOut(RequestContext& ctx) {
  ctx.session.Abandon();
  ctx.Write("<script>window.location.href='?m=admin_login'</script>");
}

}  // namespace

void AdminLogin(RequestContext& ctx) {
  RunAction(ctx, {{"check", AdminLoginCheck}, {"out", AdminLoginOut}}, AdminLoginForm);
}

}  // namespace kestrune
