/*
 * Turns the rows that define the shop's member fields into CustomField values and builds their
 * form controls. Reading splits the options off the label; the control is then drawn from the
 * field and the member's stored value, which for check boxes is a list parted by commas.
 */
#include "core/custom_fields.h"

#include <algorithm>

#include "core/schema.h"
#include "platform/text.h"

namespace kestrune {

std::vector<CustomField> ReadCustomFields(Database& db) {
  std::vector<CustomField> fields;
  for (const DbRow& row :
       db.Query("select * from Kestrune_UserSub where d_order between 1 and ? order by d_order",
                kMemberFieldCount)) {
    CustomField& field = fields.emplace_back(CustomField{
        row.Int("d_order"), row.Int("d_typeflag"), row.Flag("d_requireflag"), row.Text("d_name")});
    // Fields with options are named "label:first,second".
    const std::vector<std::string> parts = Split(field.label, ":");
    // A text field keeps its whole name, colon included. Another kind without a colon in its name
    // keeps its label and has no options.
    if (field.kind == CustomField::kText || parts.size() < 2) continue;
    field.label = Trim(parts[0]);
    // "Size:S, M" becomes the label "Size" with the options S and M. The text doubles as the
    // stored value, so a renamed option no longer matches what members stored under the old name.
    for (const std::string& option : Split(parts[1], ",")) {
      field.options.push_back({Trim(option), Trim(option)});
    }
  }
  return fields;
}

bool IsOptionTicked(const Option& option, std::string_view stored) {
  // Whole items are compared after trimming: "red, blue" ticks blue, but not an option named
  // "blu".
  return std::ranges::count(Split(stored, ","), option.value.ToText(), Trim) > 0;
}

Html CustomFieldControl(const CustomField& field, std::string_view value, bool styled) {
  const auto style = [&](std::string_view name) {
    return styled ? Markup(" class='register{}'", name) : Html();
  };
  if (field.kind == CustomField::kText) {
    return Markup("<input type=text name='{}' value=\"{}\"{}>", field.column(), value,
                  style("text"));
  }
  if (field.kind == CustomField::kSelect) {
    // The options were trimmed when read, so the stored value is trimmed to match them.
    return Markup("<select name='{}'{}>{}</select>", field.column(), style("select"),
                  BuildOptions(field.options, Trim(value)));
  }
  Html boxes;
  if (field.kind != CustomField::kCheckBoxes) return boxes;
  for (const Option& option : field.options) {
    boxes.Append("<input type=checkbox name='{}' value=\"{}\"{}{}>{} ", field.column(),
                 option.value, IsOptionTicked(option, value) ? " checked" : "", style("check"),
                 option.text);
  }
  return boxes;
}

}  // namespace kestrune
