/*
 * Builds the table of a console list. The constructor turns the columns into a heading and keeps
 * their number for the rows that span the table; rows are collected as markup in the order of the
 * calls, and Finish joins the parts. Batch actions come either from a separate form that Finish
 * sets below the rows or from a choice that the caller puts into a row of the list's own form.
 */
#include "admin/common/list_table.h"

namespace kestrune {
namespace {

// An empty value gives no attribute at all, so a cell without an alignment takes the centring of
// its row.
Html Attribute(std::string_view name, std::string_view value) {
  return value.empty() ? Html() : Markup(" {}='{}'", name, value);
}

}  // namespace

Cell LeftAligned(const Html& content) {
  Cell cell(content);
  cell.align = "left";
  return cell;
}

Cell RightAligned(const Html& content) {
  Cell cell(content);
  cell.align = "right";
  return cell;
}

Html SelectAllBox(std::string_view name) {
  return Markup("<input type=checkbox name={} onclick='doCheckAll(this)'>", name);
}

Html SelectBox(const Value& id, std::string_view name) {
  return Markup("<input type=checkbox name={} value='{}'>", name, id);
}

ListTable::ListTable(const std::vector<ListColumn>& columns, std::string form_url)
    : column_count_(std::ssize(columns)), form_url_(std::move(form_url)) {
  for (const ListColumn& column : columns) {
    heading_.Append("<th{}>{}</th>", Attribute("width", column.width), column.caption);
  }
}

// The cells are not counted against the columns, so the caller has to pass one for each column, in
// the same order.
void ListTable::AddRow(const std::vector<Cell>& cells) {
  rows_.Append("<tr align=center>");
  for (const Cell& cell : cells)
    rows_.Append("<td{}>{}</td>", Attribute("align", cell.align), cell.html);
  rows_.Append("</tr>");
}

void ListTable::AddWideRow(const Html& content) {
  rows_.Append("<tr><td colspan={}>{}</td></tr>", column_count_, content);
}

// Wide rows count as rows: a list that has only these shows no empty text and still gets its bar.
Html ListTable::Finish(const Html& bar, const Options& batch_actions,
                       std::string_view empty_text) const {
  Html html = Markup("<table class=list align=center cellspacing=1>");
  if (!form_url_.empty()) {
    html.Append("<form action='{}' method=post name={}>", form_url_, form_name_);
  }
  html.Append("<tr>{}</tr>{}", heading_, rows_);
  if (rows_.empty()) html.Append("<tr><td colspan={}>{}</td></tr>", column_count_, empty_text);
  // Closed before the forms below: a browser ignores a form that opens inside another.
  if (!form_url_.empty()) html.Append("</form>");
  // Either a bar or an action is enough for this line, as BatchActionForm gives nothing when there
  // are no actions.
  if (!rows_.empty() && (!bar.empty() || !batch_actions.empty())) {
    html.Append(
        "<tr><td colspan={}><table border=0 cellpadding=1 cellspacing=3 width='100%' align=center>"
        "<tr><td>{}</td><td align=right>{}</td></tr></table></td></tr>",
        column_count_, bar, BatchActionForm(form_url_, batch_actions));
  }
  return html.Append("</table>");
}

// A plain button submits nothing by itself; it hands itself to doAction, which has to do the
// sending.
Html BatchActionChoice(const Options& actions, const Value& selected, std::string_view caption) {
  return Markup(
      "<span style='float:right'>操作：{} "
      "<input type=button name=btnDO value='{}' onclick='doAction(this)'></span>",
      BuildSelectBox("checkaction", actions, selected), caption);
}

// This form holds none of the list's check boxes. Its button only passes the name of the chosen
// action to checkAction.
Html BatchActionForm(std::string_view form_url, const Options& actions) {
  if (actions.empty()) return {};
  return Markup(
      "<form action='{}' method=post name=actionform> 操作：{} <input type=button value='执 行' "
      "onclick='checkAction(this.form.selection.value)'></form>",
      form_url, BuildSelectBox("selection", actions));
}

}  // namespace kestrune
