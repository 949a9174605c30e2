#include "admin/orders/member_edit.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/orders/member_list.h"
#include "core/custom_fields.h"
#include "core/formats.h"
#include "core/member_form.h"
#include "core/member_names.h"
#include "core/validators.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr SqlName kTable = "Kestrune_User";

struct TextField {
  const char* column;
  const char* label;
  const char* hint = "";
};

constexpr TextField kContactFields[] = {
    {"d_email", "Email：", "电子邮件"}, {"d_tel", "电话：", "联系电话"}, {"d_mobile", "手机："},
    {"d_address", "联系地址："},        {"d_postcode", "邮政编码："},
};

constexpr TextField kOnlineFields[] = {
    {"d_msn", "MSN："},
    {"d_qq", "QQ："},
    {"d_homepage", "个人主页："},
    {"d_receiver", "收货人："},
    {"d_receiveemail", "收货人邮件："},
    {"d_receivetel", "收货人电话："},
    {"d_receivepostcode", "收货人邮编："},
    {"d_receiveaddress", "收货人地址："},
};

std::string EditUrl(std::string_view name) {
  return MakeUrl(kMemberListUrl, {{"action", "edit"}, {"name", name}});
}

void AddTextRow(FormTable& form, const TextField& field, const Value& value) {
  form.AddRow(field.label, TextInput(field.column, value, 50), Hint(field.hint));
}

void BuildMemberFieldInputs(FormTable& form, Database& db, const DbRow& member) {
  for (const CustomField& field : ReadCustomFields(db)) {
    if (field.kind < CustomField::kText || field.kind > CustomField::kCheckBoxes) continue;
    form.AddRow(field.label + "：", CustomFieldControl(field, member.Text(field.column())),
                field.required ? Markup("<span class=red>*</span>") : Html());
  }
}

// The checks of registration, for a member who takes a new name. The name is tested as typed, so
// that no character is dropped from it unseen.
void RequireNewName(RequestContext& ctx, const std::string& name, const std::string& old_name) {
  if (EqualsIgnoreCase(name, old_name)) return;
  if (!IsSafeName(ctx.Param("d_name"))) Refuse("提示：名称不能使用特殊符号！");
  RequireUnusedMemberName(ctx.db(), name);
}

// The date column cannot hold anything else.
void RequireBirthday(const RequestContext& ctx) {
  const std::string birthday = ctx.Param("d_birthday");
  RequireIfListed(ctx, "d_birthday", birthday);
  if (!birthday.empty() && !DateTime::Parse(birthday)) Refuse();
}

// In the order of the form's checks. The password and the answer change only when one is typed.
Fields ReadMemberRecord(RequestContext& ctx, std::int64_t id, const std::string& name) {
  MemberForm form(ctx, id);
  form.fields = {{"d_name", name}};
  form.Take({"d_truename"});
  if (const std::string password = ctx.Param("d_password"); !password.empty()) {
    RequirePasswordWidth(password);
  }
  form.TakeDigestIfGiven("d_password");
  form.Take({"d_question"});
  form.TakeDigestIfGiven("d_answer");
  form.Take({"d_email", "d_tel", "d_mobile", "d_address", "d_postcode", "d_sex"});
  RequireBirthday(ctx);
  form.Take({"d_birthday", "d_msn", "d_qq", "d_homepage", "d_receiver", "d_receiveemail",
             "d_receivetel", "d_receivepostcode", "d_receiveaddress"});
  form.TakeCustomFields();
  return form.fields;
}

}  // namespace

void AdminUserEdit(RequestContext& ctx) {
  const std::string name = SafeRequestText(ctx.Param("name"));
  if (name.empty()) Refuse();
  const DbRow member = OrRefuse(FindMember(ctx.db(), name));

  FormTable form(MakeUrl(kMemberListUrl, {{"action", "update"}, {"id", member.id()}}));
  form.SetName("form1");
  form.AddRow("用户名：", TextInput("d_name", member["d_name"], 50), {});
  form.AddRow("真实姓名：", TextInput("d_truename", member["d_truename"], 50),
              Hint("用户的真实姓名"));
  form.AddRow("密码：", PasswordInput("d_password", 58), RequiredHint("留空不修改"));
  form.AddRow("密码问题：", TextInput("d_question", member["d_question"], 50),
              Hint("密码问题,遗忘密码时候取回的问题"));
  form.AddRow("密码答案：", TextInput("d_answer", "", 50), Hint("留空不修改"));
  for (const TextField& field : kContactFields) AddTextRow(form, field, member[field.column]);
  form.AddRow("性别：",
              RadioButtons("d_sex", {{1, "男"}, {0, "女"}}, member.Flag("d_sex") ? 1 : 0));
  form.AddRow(
      "出生日期：",
      TextInput("d_birthday", FormatDateByCode(member["d_birthday"], DateStyle::kDate), 50));
  for (const TextField& field : kOnlineFields) AddTextRow(form, field, member[field.column]);
  BuildMemberFieldInputs(form, ctx.db(), member);
  ctx.Write(form.FinishWith(Markup("<input type=submit name=btnAdd value='修 改'> {}",
                                   LinkButton("返 回", kMemberListUrl))));
}

void AdminUserUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  const std::string name = SafeRequestText(ctx.Param("d_name"));
  if (name.empty()) Refuse("提示：名称不能为空！");

  Transaction tx(ctx.db());
  const std::string old_name = OrRefuse(ctx.db().Find(kTable, id)).Text("d_name");
  RequireNewName(ctx, name, old_name);
  ctx.db().Update(kTable, id, ReadMemberRecord(ctx, id, name));
  if (name != old_name) MoveMemberRows(ctx.db(), old_name, name);
  tx.Commit();

  WriteMessageBox(ctx, "修改操作成功！",
                  {{"重新修改", EditUrl(name)}, {kBackToList, kMemberListUrl}});
}

}  // namespace kestrune
