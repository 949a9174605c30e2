/*
 * Collects the parts of a console form as markup and joins them at the end. The Add methods append
 * to the rows or the hidden fields, while a new heading replaces the old one. The Finish methods
 * are const and return the form without changing what was collected.
 */
#include "admin/common/form_table.h"

#include "admin/common/inputs.h"

namespace kestrune {

Html Hint(const Html& text) { return Markup("<span class=gray>{}</span>", text); }

Html RequiredHint(const Html& text) { return Markup("<span class=red>*</span> {}", Hint(text)); }

Html FormTable::ColumnHeadings(const Html& of_hints) {
  return Markup(
      "<th width='15%'>设置名称</th><th width='55%'>基本参数设置</th><th width='30%'>{}</th>",
      of_hints);
}

void FormTable::SetHeading(const Html& title) { heading_ = Markup("<th colspan=3>{}</th>", title); }

void FormTable::AddRow(const Html& label, const Html& input, const Html& hint) {
  rows_.Append("<tr><td>{}</td><td>{}</td><td>{}</td></tr>", label, input, hint);
}

// Writes an empty third cell to keep the three columns. The controls of a hidden row still post
// with the form, since display:none affects only the view.
void FormTable::AddSwitchedRow(std::string_view id, bool shown, const Html& label,
                               const Html& input) {
  rows_.Append("<tr id='{}' style='{}'><td>{}</td><td>{}</td><td></td></tr>", id,
               shown ? "" : "display:none", label, input);
}

void FormTable::AddWideRow(const Html& label, const Html& input) {
  rows_.Append("<tr><td>{}</td><td colspan=2>{}</td></tr>", label, input);
}

void FormTable::AddFullRow(const Html& content) {
  rows_.Append("<tr><td colspan=3>{}</td></tr>", content);
}

// Kept apart from the rows, because an input may not stand directly between table rows; FinishWith
// puts these into the cell of the buttons.
void FormTable::AddHidden(std::string_view name, const Value& value) {
  hidden_ += HiddenInput(name, value);
}

Html FormTable::Finish(std::string_view back_url) const {
  Html buttons = SubmitButton();
  if (!back_url.empty()) buttons.Append("&nbsp;{}", LinkButton("返 回", back_url));
  return FinishWith(buttons);
}

// The attributes follow the form's name directly, so they have to bring their own leading space.
Html FormTable::FinishWith(const Html& buttons) const {
  return Markup(
      "<form action='{}' method=post name={}{}>{}<table cellspacing=1 class=form align=center>"
      "<tr>{}</tr>{}<tr><td colspan=3 align=center>{}{}</td></tr></table></form>",
      action_url_, name_, attributes_, preamble_, heading_, rows_, hidden_, buttons);
}

}  // namespace kestrune
