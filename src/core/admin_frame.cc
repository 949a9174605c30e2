/*
 * Writes the head and foot around a console page and guards access to it. The guards return only
 * when access is granted, so a page calls its guard before it writes or changes anything.
 */
#include "core/admin_frame.h"

namespace kestrune {
namespace {

// The guards have no return after calling this: they rely on End() leaving the page and not coming
// back.
[[noreturn]] void TurnAway(RequestContext& ctx, std::string_view url) {
  ctx.response.Redirect(url);
  ctx.response.End();
}

}  // namespace

void WriteAdminHead(RequestContext& ctx) {
  ctx.Write(
      "<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'>"
      "<title>{}</title><script language=javascript src='admin/admin.js'></script>"
      "<link href=\"admin/admin.css\" rel=stylesheet type=text/css></head>"
      "<body topMargin=0 leftmargin=0>",
      kConsoleTitle);
}

void WriteAdminFoot(RequestContext& ctx) {
  const std::string email = ctx.config().Text("d_email");
  ctx.Write(
      "<table border=0 cellpadding=0 cellspacing=0 align=center width='100%'>"
      "<tr><td height=40></td></tr>"
      "<tr><td><hr size=1 color='#000000' width='60%' align=center></td></tr>"
      "<tr><td align=center>{} 版权所有</td></tr>"
      "<tr><td align=center>{}</td></tr>"
      "</table></body></html>",
      ctx.config().Text("d_name"),
      email.empty() ? Html() : Markup("联系邮箱：<a href='mailto:{}'>{}</a>", email, email));
}

void RequireAdministrator(RequestContext& ctx) {
  if (ctx.AdminName().empty()) TurnAway(ctx, "?m=admin_login");
}

void CheckAdminRight(RequestContext& ctx, std::string_view right_code) {
  // Runs first so that a visitor without a login is sent to the login page, not to the error page,
  // and the query has a name to look for.
  RequireAdministrator(ctx);
  if (!ctx.db().Exists(
          "select 1 from Kestrune_ManagerFunction where d_adminname = ? and d_functioncode = ?",
          ctx.AdminName(), right_code)) {
    TurnAway(ctx, "?m=admin_error&errnum=1");
  }
}

}  // namespace kestrune
