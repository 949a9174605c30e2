/*
 * Fills the page's flags and values for the custom member fields. Registration and profile share
 * SetControls, where a null member selects the blank, styled controls.
 */
#include "member/custom_controls.h"

#include "core/custom_fields.h"
#include "core/schema.h"

namespace kestrune {
namespace {

// `member` is null for the registration form.
void SetControls(RequestContext& ctx, const DbRow* member) {
  // Clears each number first, so a field that ReadCustomFields does not return reads 0.
  for (int number = 1; number <= kMemberFieldCount; ++number) {
    ctx.flags.Set("col" + std::to_string(number), 0);
    ctx.flags.Set("colrequired" + std::to_string(number), 0);
  }
  for (const CustomField& field : ReadCustomFields(ctx.db())) {
    const std::string key = "col" + std::to_string(field.number);
    ctx.flags.Set(key, 1);
    ctx.flags.Set("colrequired" + std::to_string(field.number), field.required);
    // A field of another kind keeps its flags but gets neither label nor control.
    if (field.kind < CustomField::kText || field.kind > CustomField::kCheckBoxes) continue;
    ctx.values.Set(key + "name", field.label);
    if (member) {
      ctx.values.Set(key, CustomFieldControl(field, member->Text(field.column())));
    } else {
      // Field 3 as a select box goes to ucol3, otherwise to col3.
      ctx.values.Set(field.kind == CustomField::kSelect ? "u" + key : key,
                     CustomFieldControl(field, "", /*styled=*/true));
    }
  }
}

}  // namespace

void SetRegistrationControls(RequestContext& ctx) { SetControls(ctx, nullptr); }

void SetProfileControls(RequestContext& ctx, const DbRow& member) { SetControls(ctx, &member); }

}  // namespace kestrune
