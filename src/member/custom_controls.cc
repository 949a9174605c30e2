#include "member/custom_controls.h"

#include "core/custom_fields.h"
#include "core/schema.h"

namespace kestrune {
namespace {

Html Control(const CustomField& field, const std::string& value, bool styled) {
  const auto style = [&](std::string_view name) {
    return styled ? Markup(" class='register{}'", name) : Html();
  };
  if (field.kind == CustomField::kText) {
    return Markup("<input type=text name='{}' value=\"{}\"{}>", field.column(), value,
                  style("text"));
  }
  if (field.kind == CustomField::kSelect) {
    return Markup("<select name='{}'{}>{}</select>", field.column(), style("select"),
                  BuildOptions(field.options, value));
  }
  Html boxes;
  for (const Option& option : field.options) {
    boxes.Append("<input type=checkbox name='{}' value=\"{}\"{}{}>{} ", field.column(),
                 option.value, IsOptionTicked(option, value) ? " checked" : "", style("check"),
                 option.text);
  }
  return boxes;
}

// `member` is null for the registration form.
void SetControls(RequestContext& ctx, const DbRow* member) {
  for (int number = 1; number <= kMemberFieldCount; ++number) {
    ctx.flags.Set("col" + std::to_string(number), 0);
    ctx.flags.Set("colrequired" + std::to_string(number), 0);
  }
  for (const CustomField& field : ReadCustomFields(ctx.db())) {
    const std::string key = "col" + std::to_string(field.number);
    ctx.flags.Set(key, 1);
    ctx.flags.Set("colrequired" + std::to_string(field.number), field.required);
    if (field.kind < CustomField::kText || field.kind > CustomField::kCheckBoxes) continue;
    ctx.values.Set(key + "name", field.label);
    if (member) {
      ctx.values.Set(key, Control(field, member->Text(field.column()), /*styled=*/false));
    } else {
      ctx.values.Set(field.kind == CustomField::kSelect ? "u" + key : key,
                     Control(field, "", /*styled=*/true));
    }
  }
}

}  // namespace

void SetRegistrationControls(RequestContext& ctx) { SetControls(ctx, nullptr); }

void SetProfileControls(RequestContext& ctx, const DbRow& member) { SetControls(ctx, &member); }

}  // namespace kestrune
