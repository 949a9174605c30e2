/*
 * Lets a member who forgot the password get a new one by answering the stored question.
 * PageForgetPwd2 shows the question for a name; PageForgetPwd3 checks the answer and then,
 * depending on d_getpasswordflag, mails a random password or lets the member choose one. No state
 * is kept between the steps, so name, question and answer come with each request and are checked
 * again.
 */
#include "member/password_recovery.h"

#include "core/mail.h"
#include "core/md5.h"
#include "core/member_names.h"
#include "core/validators.h"
#include "platform/random.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr char kIncomplete[] = "提示：信息不完整！";
constexpr char kUnknownMember[] = "提示：没有这个用户信息！";

DbRow FindMemberByAnswer(RequestContext& ctx, const std::string& name) {
  const std::string question = ctx.Param("question");
  const std::string answer = ctx.Param("answer");
  if (name.empty() || question.empty()) Refuse(kIncomplete);
  DbRow member = OrRefuse(FindMember(ctx.db(), name), kUnknownMember);
  // A member who gave no answer has the digest of the empty text, which anyone could match.
  if (answer.empty() || HashMd5(answer) != member.Text("d_answer") ||
      question != member.Text("d_question")) {
    Refuse("提示：信息提供错误！");
  }
  return member;
}

void StorePassword(Database& db, const DbRow& member, std::string_view password) {
  // Refuses when the update reports no success, so the caller does not go on to announce a new
  // password.
  if (!db.Update("Kestrune_User", member.id(), {{"d_password", HashMd5(password)}})) {
    Refuse(kUnknownMember);
  }
}

// Stored only once the mail is out: a password that nobody received would lock the member out.
void MailNewPassword(RequestContext& ctx, const DbRow& member) {
  // The alphabet leaves out I, L and O in both cases and the digits 0 and 1, which are easily
  // misread in a mail.
  const std::string password =
      ctx.random().Text(9, "ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789");
  const bool sent = SendMail(
      ctx, "您的密码",
      Markup("您忘记了密码这是系统随机生成的密码，密码是：{}，请立即登陆网站修改您的密码！",
             password),
      member.Text("d_email"));
  // If the mail fails, the old password stays valid and the flag tells the page.
  if (sent) StorePassword(ctx.db(), member, password);
  ctx.flags.Set("sendemailerr", !sent);
}

void PageForgetPwd3Reset(RequestContext& ctx, const DbRow& member) {
  const std::string password = ctx.Param("newpwd");
  const std::string confirmation = ctx.Param("confirmpwd");
  if (password.empty() || confirmation.empty()) Refuse(kIncomplete);
  if (password != confirmation) Refuse("提示：两次输入的密码必须相同！");
  StorePassword(ctx.db(), member, password);

  ctx.InfoMessage = "密码重设成功！";
  ctx.RedirectUrl = "?t=memberhome";
}

}  // namespace

void PageForgetPwd2(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.Param("username"));
  if (name.empty()) Refuse("提示：请先输入用户名！");
  const std::string question =
      OrRefuse(FindMember(ctx.db(), name), kUnknownMember).Text("d_question");
  // Trimmed, so a question of spaces alone counts as not set.
  if (Trim(question).empty()) Refuse("提示：您没有设置密码问题，请联系管理员！");
  ctx.values.Set("question", question);
  ctx.values.Set("username", name);
}

void PageForgetPwd3(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.Param("username"));
  // Must come before the branches below, since both change the password without a check of their
  // own.
  const DbRow member = FindMemberByAnswer(ctx, name);
  const bool by_mail = ctx.config().Flag("d_getpasswordflag");
  ctx.values.Set("username", name);
  ctx.flags.Set("sendemail", by_mail);
  // Mailing takes precedence: with it switched on, action=reset cannot set a chosen password.
  if (by_mail) return MailNewPassword(ctx, member);
  if (ctx.Param("action") == "reset") return PageForgetPwd3Reset(ctx, member);
  // Handed back to the page because the reset request must supply both again.
  ctx.values.Set("question", ctx.Param("question"));
  ctx.values.Set("answer", ctx.Param("answer"));
}

}  // namespace kestrune
