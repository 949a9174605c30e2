/*
 * Logs members in and out through the session. DoLoginCheck writes the member's keys only after
 * its checks have passed, and the other pages tell from the session whether someone is logged in.
 */
#include "member/login.h"

#include "core/md5.h"
#include "core/member_login.h"
#include "core/member_names.h"
#include "core/validators.h"

namespace kestrune {

void PageLoginMain(RequestContext& ctx) {
  if (!ctx.MemberName().empty()) ctx.RedirectUrl = "?t=memberhome";
}

void DoLoginCheck(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.Param("username"));
  const DbRow member = OrRefuse(FindMember(ctx.db(), name), "提示：您输入的用户不存在！");
  if (HashMd5(ctx.Param("userpwd")) != member.Text("d_password")) {
    Refuse("提示：您输入的密码不正确！");
  }
  // Approval and lock are checked after the password, so only someone who knows it learns the
  // state of the account.
  if (member.Int("d_checkflag") == 0) Refuse("提示：您还未通过管理员的审核！");
  if (member.Flag("d_lockflag")) Refuse("提示：您已经被缩定！");

  // The database does the adding, so two logins at the same moment both count.
  ctx.db().Execute(
      "update Kestrune_User set d_loginnum = d_loginnum + 1, d_lastlogintime = ?,"
      " d_lastloginip = ? where d_id = ?",
      ctx.now(), ctx.request.ClientAddress(), member.id());

  ctx.session.Renew();
  ctx.session.Set(ctx.Key(kMemberNameKey), name);
  ctx.session.Set(ctx.Key(kMemberLevelKey), member.Text("d_level"));
  ctx.session.Set(ctx.Key(kMemberEmailKey), member.Text("d_email"));
  ctx.session.Set(ctx.Key(kMemberTelKey), member.Text("d_tel"));
  ctx.RedirectUrl = "?t=memberhome";
}

void DoLogout(RequestContext& ctx) {
  ctx.session.Abandon();
  ctx.RedirectUrl = "?t=loginmain";
}

void PageMemberHome(RequestContext& ctx) { RequireMember(ctx, "提示：请先登陆再进入会员中心！"); }

}  // namespace kestrune
