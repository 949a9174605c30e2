#pragma once

#include <string>
#include <string_view>

#include "platform/html.h"

namespace kestrune {

// The third cell of a form row: a grey hint, after a red star for a required field.
Html Hint(const Html& text);
Html RequiredHint(const Html& text = {});

// The form `myform` of a console page: one row per field, with label, input and hint.
class FormTable {
 public:
  // `attributes` go into the form's tag: Markup(" onsubmit='return check()'").
  explicit FormTable(std::string action_url, Html attributes = {})
      : action_url_(std::move(action_url)), attributes_(std::move(attributes)) {}

  // For a form that a script knows by another name.
  void SetName(std::string name) { name_ = std::move(name); }

  // In place of the three column headings, one title across the table.
  void SetHeading(const Html& title);
  void SetHintHeading(const Html& text) { heading_ = ColumnHeadings(text); }

  // Markup inside the form ahead of its table: another table whose fields post with this one.
  void SetPreamble(Html markup) { preamble_ = std::move(markup); }

  void AddRow(const Html& label, const Html& input, const Html& hint = {});

  // A row with an element id, by which a page script shows and hides it.
  void AddSwitchedRow(std::string_view id, bool shown, const Html& label, const Html& input);

  // A row whose input also takes the hint's place, and one across the whole table.
  void AddWideRow(const Html& label, const Html& input);
  void AddFullRow(const Html& content);

  void AddHidden(std::string_view name, const Value& value);

  // The whole table, ending in "提 交" and, given an address, "返 回"...
  Html Finish(std::string_view back_url = "") const;

  // ...or in buttons of the page's own.
  Html FinishWith(const Html& buttons) const;

 private:
  static Html ColumnHeadings(const Html& of_hints);

  const std::string action_url_;
  const Html attributes_;
  std::string name_ = "myform";
  Html heading_ = ColumnHeadings("设置说明");
  Html preamble_;
  Html rows_;
  Html hidden_;
};

}  // namespace kestrune
