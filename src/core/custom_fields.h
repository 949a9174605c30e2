#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/select_box.h"
#include "platform/database.h"

namespace kestrune {

// One of the shop's own member fields, a row of Kestrune_UserSub.
struct CustomField {
  enum Kind : std::int64_t { kText = 0, kSelect = 1, kCheckBoxes = 2 };

  // Names both the member's column and the form control.
  std::string column() const { return "d_col" + std::to_string(number); }

  std::int64_t number;
  std::int64_t kind;  // a field of another kind has no control
  bool required;
  std::string label;
  Options options;
};

// In order. Rows whose number has no column are left out.
std::vector<CustomField> ReadCustomFields(Database& db);

// Whether the stored value of a check-box field lists the option.
bool IsOptionTicked(const Option& option, std::string_view stored);

// The field's form control, showing the stored value. `styled` gives it the style classes of the
// registration form. A field of another kind has none.
Html CustomFieldControl(const CustomField& field, std::string_view value, bool styled = false);

}  // namespace kestrune
