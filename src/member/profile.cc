#include "member/profile.h"

#include "core/formats.h"
#include "core/md5.h"
#include "core/member_form.h"
#include "core/member_login.h"
#include "core/member_names.h"
#include "core/validators.h"
#include "member/custom_controls.h"

namespace kestrune {
namespace {

constexpr char kLogInToChange[] = "提示：请先登陆再修改个人信息！";
constexpr char kMemberGone[] = "提示：用户信息错误！";

void CheckProfilePassword(RequestContext& ctx) {
  const std::string password = ctx.Param("d_password");
  if (!IsSafeName(password)) Refuse("提示：密码不要使用禁用字符！");
  if (!password.empty()) RequirePasswordWidth(password);
  if (ctx.Param("d_confirmpassword") != password) Refuse("提示：密码和确认密码必须相同！");
}

void PageMemberInfoSave(RequestContext& ctx, const std::string& name) {
  Transaction tx(ctx.db());
  const std::int64_t id = OrRefuse(FindMember(ctx.db(), name)).id();
  MemberForm form(ctx, id);
  form.fields = {{"d_lastlogintime", ctx.now()}, {"d_lastloginip", ctx.request.ClientAddress()}};
  form.Take({"d_truename"});
  CheckProfilePassword(ctx);
  form.TakeDigestIfGiven("d_password");
  form.TakeDigestIfGiven("d_answer");
  form.Take({"d_question", "d_email", "d_tel", "d_mobile", "d_address", "d_postcode", "d_sex",
             "d_birthday"});
  // A birthday that could be moved would earn its points every day.
  if (ctx.config().Flag("d_wbflag") && ctx.config().Int("d_birthdaywbflag") != 0) {
    std::erase_if(form.fields, [](const auto& field) { return field.first == "d_birthday"; });
  }
  form.Take({"d_msn", "d_qq", "d_homepage"});
  form.TakeCustomFields();
  ctx.db().Update("Kestrune_User", id, form.fields);
  tx.Commit();

  ctx.InfoMessage = "提示：会员信息修改成功！";
  ctx.RedirectUrl = "?t=memberhome";
}

void SetProfileValues(const DbRow& member, Dictionary& values) {
  for (const std::string key :
       {"id", "name", "truename", "question", "email", "tel", "mobile", "address", "postcode",
        "msn", "qq", "homepage", "loginnum", "lastlogintime", "lastloginip", "commentnum",
        "recommenduser", "addtime", "receiver"}) {
    values.Set(key, member["d_" + key]);
  }
  for (const std::string detail : {"email", "tel", "postcode", "address"}) {
    values.Set("r" + detail, member["d_receive" + detail]);
  }
  values.Set("sex", member.Flag("d_sex") ? "男" : "女");
  values.Set("birthday", FormatDateByCode(member["d_birthday"], DateStyle::kDate));
  values.Set("password", "");
  values.Set("answer", "");
}

std::string ReadPassword(RequestContext& ctx, std::string_view name, const char* empty_message) {
  std::string password = ctx.Param(name);
  if (password.empty()) Refuse(empty_message);
  if (!IsSafeName(password)) Refuse("提示：密码不能使用特殊符号！");
  return password;
}

void PageMemberChangePwdSave(RequestContext& ctx, const std::string& name) {
  const std::string old_password = ReadPassword(ctx, "oldpwd", "提示:原密码不能为空!");
  const std::string new_password = ReadPassword(ctx, "newpwd", "提示:新密码不能为空!");
  if (ctx.Param("confirmpwd") != new_password) Refuse("提示:新密码和确认密码必须相同!");

  Transaction tx(ctx.db());
  const DbRow member = OrRefuse(FindMember(ctx.db(), name), kMemberGone);
  if (member.Text("d_password") != HashMd5(old_password)) Refuse("提示:原密码错误，请返回重新输入");
  ctx.db().Update("Kestrune_User", member.id(), {{"d_password", HashMd5(new_password)}});
  tx.Commit();

  ctx.InfoMessage = "密码修改成功！";
  ctx.RedirectUrl = "?t=memberchangepwd";
}

// Each is the label `key` of the page and the request value r_<key>.
constexpr struct {
  const char* key;
  const char* column;
} kConsigneeFields[] = {{"name", "d_receiver"},
                        {"email", "d_receiveemail"},
                        {"tel", "d_receivetel"},
                        {"postcode", "d_receivepostcode"},
                        {"address", "d_receiveaddress"}};

void PageMemberReceiverSave(RequestContext& ctx, std::int64_t member_id) {
  Fields consignee;
  for (const auto& [key, column] : kConsigneeFields) {
    const std::string value = SafeRequestText(ctx.Param(std::string("r_") + key));
    RequireIfListed(ctx, column, value);
    consignee.emplace_back(column, value);
  }
  if (SafeRequestText(ctx.Param("r_name")).empty()) Refuse("提示:名称不能为空！");
  if (!ctx.db().Update("Kestrune_User", member_id, consignee)) Refuse(kMemberGone);

  ctx.InfoMessage = "提示：收货人信息修改成功！";
  ctx.RedirectUrl = "?t=memberreceiver";
}

}  // namespace

void PageMemberInfo(RequestContext& ctx) {
  const std::string name = RequireMember(ctx, kLogInToChange);
  if (SafeRequestText(ctx.Param("action")) == "save") return PageMemberInfoSave(ctx, name);
  const DbRow member = OrRefuse(FindMember(ctx.db(), name));
  SetProfileValues(member, ctx.values);
  ctx.flags.Set("sex", member.Flag("d_sex"));
  SetProfileControls(ctx, member);
}

void PageMemberChangePwd(RequestContext& ctx) {
  const std::string name = RequireMember(ctx, kLogInToChange);
  if (ctx.Param("action") == "save") return PageMemberChangePwdSave(ctx, name);
  ctx.values.Set("name", name);
}

void PageMemberReceiver(RequestContext& ctx) {
  const DbRow member = OrRefuse(FindMember(ctx.db(), RequireMember(ctx)), kMemberGone);
  if (ctx.Param("action") == "save") return PageMemberReceiverSave(ctx, member.id());
  for (const auto& [key, column] : kConsigneeFields) ctx.values.Set(key, member.Text(column));
}

}  // namespace kestrune
