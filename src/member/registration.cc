#include "member/registration.h"

#include "core/formats.h"
#include "core/ledger.h"
#include "core/mail.h"
#include "core/md5.h"
#include "core/member_form.h"
#include "core/member_names.h"
#include "core/schema.h"
#include "core/site_address.h"
#include "core/validators.h"
#include "member/custom_controls.h"
#include "platform/url.h"
#include "templating/visitor_level.h"

namespace kestrune {
namespace {

void RequireOpenRegistration(const RequestContext& ctx) {
  if (!ctx.config().Flag("d_regflag")) Refuse();
}

std::string ReadNewPassword(RequestContext& ctx) {
  std::string password = ctx.Param("d_password");
  if (password.empty()) Refuse("提示：密码不能为空！");
  if (!IsSafeName(password)) Refuse("提示：密码不能使用特殊符号！");
  RequirePasswordWidth(password);
  if (ctx.Param("d_confirmpassword") != password) Refuse("提示：密码和确认密码必须相同！");
  return password;
}

Fields ReadRegistration(RequestContext& ctx) {
  const std::string name = ctx.Param("d_name");
  if (name.empty()) Refuse("提示：名称不能为空！");
  if (!IsSafeName(name)) Refuse("提示：名称不能使用特殊符号！");
  RequireUnusedMemberName(ctx.db(), name);

  MemberForm form(ctx, 0);
  form.fields = {{"d_name", name},
                 {"d_level", FindLevelId(ctx, kNewMemberLevel)},
                 {"d_checkflag", !ctx.config().Flag("d_regcheckflag")},
                 {"d_loginnum", 1},
                 {"d_lastloginip", ctx.request.ClientAddress()},
                 {"d_lastlogintime", ctx.now()},
                 {"d_addtime", ctx.now()}};
  form.Take({"d_truename"});
  form.fields.emplace_back("d_password", HashMd5(ReadNewPassword(ctx)));
  form.Take({"d_question", "d_answer", "d_email", "d_tel", "d_mobile", "d_address", "d_postcode",
             "d_sex", "d_birthday", "d_msn", "d_qq", "d_homepage", "d_recommenduser", "d_receiver",
             "d_receiveemail", "d_receivetel", "d_receivepostcode", "d_receiveaddress"});
  form.TakeCustomFields();
  return form.fields;
}

void GivePoints(RequestContext& ctx, const DbRow& member) {
  const DbRow& config = ctx.config();
  const auto give = [&](PointsEntryType type, std::int64_t points, const char* reason) {
    if (points == 0) return;
    BookPoints(ctx, {.member = member.Text("d_name"),
                     .type = type,
                     .add = points,
                     .reason = reason,
                     .operator_name = "系统自动"});
  };
  if (config.Flag("d_regwbflag")) {
    give(PointsEntryType::kRegistration, config.Int("d_regwb"), "注册送币");
  }
  if (config.Flag("d_birthdaywbflag") &&
      FormatDateByCode(member["d_birthday"], DateStyle::kMonthDay) ==
          FormatDateByCode(ctx.now(), DateStyle::kMonthDay)) {
    give(PointsEntryType::kBirthday, config.Int("d_birthdaywb"), "生日送币");
  }
}

// The registrant knows the name and the password; the shop's secret is what takes the mailbox.
std::string VerificationCode(Database& db, const DbRow& member) {
  return HashMd5(member.Text("d_name") + member.Text("d_password") + ReadState(db, kSecretState));
}

// The member is stored whether or not these arrive.
void SendRegistrationMails(RequestContext& ctx, const DbRow& member) {
  const std::string name = member.Text("d_name");
  const std::string address = member.Text("d_email");
  if (address.empty()) return;
  if (ctx.config().Flag("d_sendmailflag")) {
    static_cast<void>(SendMail(ctx, "您注册的信息",
                               Markup("用户名称：{} 密码问题：{}", name, member.Text("d_question")),
                               address));
  }
  if (ctx.config().Flag("d_mailverifyflag")) {
    const std::string link = MakeUrl(
        GetSiteBaseUrl(ctx),
        {{"t", "regverify"}, {"username", name}, {"code", VerificationCode(ctx.db(), member)}});
    static_cast<void>(
        SendMail(ctx, "您注册的信息需要验证", Markup("验证的地址是：{}", link), address));
  }
}

}  // namespace

void PageRegister2(RequestContext& ctx) {
  RequireOpenRegistration(ctx);
  SetRegistrationControls(ctx);
}

void PageRegister3(RequestContext& ctx) {
  RequireOpenRegistration(ctx);
  const bool reviewed = ctx.config().Flag("d_regcheckflag");
  const bool verified = ctx.config().Flag("d_mailverifyflag");

  Transaction tx(ctx.db());
  const std::int64_t id = ctx.db().Insert("Kestrune_User", ReadRegistration(ctx));
  const DbRow member = ctx.db().Find("Kestrune_User", id).value();
  if (ctx.config().Flag("d_wbflag") && !reviewed && !verified) GivePoints(ctx, member);
  tx.Commit();

  SendRegistrationMails(ctx, member);
  ctx.values.Set("name", member.Text("d_name"));
  ctx.flags.Set("check", reviewed);
  ctx.flags.Set("verify", verified);
  ctx.flags.Set("ok", !reviewed && !verified);
  ctx.flags.Set("mailverify", verified);
  ctx.flags.Set("sendmail", ctx.config().Int("d_sendmailflag"));
}

void DoRegVerify(RequestContext& ctx) {
  if (!ctx.config().Flag("d_regcheckflag") || !ctx.config().Flag("d_mailverifyflag")) Refuse();

  Transaction tx(ctx.db());
  const DbRow member = OrRefuse(FindMember(ctx.db(), ctx.Param("username")));
  if (member.Flag("d_checkflag") || ctx.Param("code") != VerificationCode(ctx.db(), member))
    Refuse();
  ctx.db().Update("Kestrune_User", member.id(), {{"d_checkflag", 1}});
  tx.Commit();

  ctx.InfoMessage = "确认成功！";
  ctx.RedirectUrl = "./";
}

}  // namespace kestrune
