/*
 * Collects the fields of a member form as pairs of column and value, and refuses the form at the
 * first input that breaks a rule. Ordinary columns go through the required test, the format test
 * and the conversion to their stored form, in that order. Custom fields and optional digests have
 * their own ways into the same list.
 */
#include "core/member_form.h"

#include <map>

#include "core/config.h"
#include "core/custom_fields.h"
#include "core/md5.h"
#include "core/schema.h"
#include "core/validators.h"
#include "platform/code_page.h"
#include "platform/number.h"

namespace kestrune {
namespace {

const std::string& CaptionOf(std::string_view column) {
  static const std::map<std::string_view, std::string> captions = {
      {"d_truename", "真实名称"},
      {"d_question", "密码问题"},
      {"d_answer", "密码答案"},
      {"d_email", "Email"},
      {"d_tel", "电话"},
      {"d_mobile", "手机"},
      {"d_address", "地址"},
      {"d_postcode", "邮编"},
      {"d_sex", "性别"},
      {"d_birthday", "生日"},
      {"d_msn", "MSN"},
      {"d_qq", "QQ"},
      {"d_homepage", "主页"},
      {"d_recommenduser", "推荐用户"},
      {"d_receiver", "收货人"},
      {"d_receiveemail", "收货人邮件"},
      {"d_receivetel", "收货人电话"},
      {"d_receivepostcode", "收货人邮编"},
      {"d_receiveaddress", "收货人地址"},
  };
  // A column without a caption makes at() throw, so a column passed to RequireIfListed needs an
  // entry above.
  return captions.at(column);
}

[[noreturn]] void RefuseEmpty(const std::string& caption) {
  Refuse("提示：" + caption + "不能为空！");
}

// Comes after the checks because it replaces the text: an answer is a digest from here on, and a
// sex is true for "1" and false for anything else.
Value StoredForm(std::string_view column, const std::string& text) {
  if (column == "d_sex") return text == "1";
  if (column == "d_birthday") return DateTime::Parse(text);
  if (column == "d_answer") return HashMd5(text);
  return text;
}

}  // namespace

void RequireIfListed(const RequestContext& ctx, std::string_view column, std::string_view value) {
  if (value.empty() && IsRequiredField(ctx, column)) RefuseEmpty(CaptionOf(column));
}

void RequirePasswordWidth(std::string_view password) {
  const std::int64_t width = GetTextWidth(password);
  // Widths of 6 and 50 are both still accepted.
  if (width < 6 || width > 50) Refuse("提示：密码最少6位,最多50位字符！");
}

void MemberForm::Take(std::initializer_list<std::string_view> columns) {
  for (const std::string_view column : columns) {
    const std::string text = ctx_.Param(column);
    RequireIfListed(ctx_, column, text);
    // An optional field may be left blank, so the format test is skipped for it. The column is
    // still added to the list below.
    if (!text.empty()) CheckFormat(column, text);
    fields.emplace_back(column, StoredForm(column, text));
  }
}

void MemberForm::TakeCustomFields() {
  // The definitions are needed for the required test alone, and it runs through them before any
  // custom column is added.
  for (const CustomField& field : ReadCustomFields(ctx_.db())) {
    if (field.required && ctx_.Param(field.column()).empty()) RefuseEmpty(field.label);
  }
  // Goes by column number and not by definition, so a column is added even when no field is
  // defined for it.
  for (int number = 1; number <= kMemberFieldCount; ++number) {
    const std::string column = "d_col" + std::to_string(number);
    fields.emplace_back(column, ctx_.Param(column));
  }
}

void MemberForm::TakeDigestIfGiven(std::string_view column) {
  const std::string text = ctx_.Param(column);
  // A blank input adds no entry, unlike in Take, so it does not replace a digest with that of an
  // empty text.
  if (!text.empty()) fields.emplace_back(column, HashMd5(text));
}

void MemberForm::CheckFormat(std::string_view column, const std::string& text) const {
  // Leaving out the member's own id lets them save the form again with their address unchanged.
  // The search is made only when the configuration demands unique addresses.
  if (column == "d_email" && ctx_.config().Flag("d_mailonlyflag") &&
      ctx_.db().Exists("select 1 from Kestrune_User where d_email = ? and d_id <> ?", text,
                       member_id_)) {
    Refuse("提示：" + text + "已经被注册！");
  }
  if ((column == "d_email" || column == "d_msn") && !IsValidEmail(text)) {
    Refuse("提示：" + text + "格式不对！");
  }
  if (column == "d_qq" && !IsNumeric(text)) Refuse("提示：qq格式不对！");
}

}  // namespace kestrune
