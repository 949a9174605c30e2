#include "admin/console/own_password.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/md5.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kFormUrl[] = "?m=admin_changepassword";

void AdminChangePasswordForm(RequestContext& ctx) {
  FormTable form(MakeUrl(kFormUrl, {{"action", "save"}}));
  form.SetName("renpassword");
  form.AddRow("用 户 名：", ctx.AdminName(), RequiredHint("用户名不能修改"));
  form.AddRow("原 密 码：", PasswordInput("password", 20, 20), RequiredHint("原来的密码"));
  form.AddRow("新 密 码：", PasswordInput("password1", 20, 20), RequiredHint("新的密码"));
  form.AddRow("确认密码：", PasswordInput("password2", 20, 20), RequiredHint("再次输入新密码"));
  ctx.Write(form.FinishWith(
      Markup("<input type=submit name=Submit value='确定更改' onclick='return checks();'>")));
}

// That the new password and its confirmation agree is the page script's concern.
void AdminChangePasswordSave(RequestContext& ctx) {
  Transaction tx(ctx.db());
  const DbRow admin =
      OrRefuse(ctx.db().First("select * from Kestrune_Admin where d_name = ? and d_password = ?",
                              ctx.AdminName(), HashMd5(ctx.Param("password"))),
               "原密码错误，请返回重新输入");
  const std::string password = RequireText(ctx, "password2", "提示：密码不允许为空！");
  ctx.db().Update("Kestrune_Admin", admin.id(), {{"d_password", HashMd5(password)}});
  tx.Commit();

  WriteMessageBox(ctx, "密码修改成功！", {{"返回重新修改", kFormUrl}});
}

}  // namespace

void AdminChangePassword(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "首选服务>>修改密码");
  RunAction(ctx, {{"save", AdminChangePasswordSave}}, AdminChangePasswordForm);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
