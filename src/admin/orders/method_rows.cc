#include "admin/orders/method_rows.h"

#include "admin/common/page.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {

MethodTable::MethodTable(const std::vector<ListColumn>& columns)
    : column_count_(std::ssize(columns)) {
  for (const ListColumn& column : columns) {
    if (column.width.empty()) {
      heading_.Append("<th>{}</th>", column.caption);
    } else {
      heading_.Append("<th width='{}'>{}</th>", column.width, column.caption);
    }
  }
}

// A form that opens between a table's rows holds no element in the document, but the fields that
// follow it up to its end still belong to it, which is what sends a row alone.
void MethodTable::AddRow(std::string_view edit_url, const std::vector<Cell>& cells) {
  rows_.Append("<tr align=center><form name=form method=post action='{}'>", edit_url);
  for (const Cell& cell : cells) {
    if (cell.align.empty()) {
      rows_.Append("<td>{}</td>", cell.html);
    } else {
      rows_.Append("<td align={}>{}</td>", cell.align, cell.html);
    }
  }
  rows_.Append("</form></tr>");
}

Html MethodTable::Finish() const {
  Html html =
      Markup("<table class='list editable' align=center cellspacing=1><tr>{}</tr>", heading_);
  if (rows_.empty()) {
    html.Append("<tr><td colspan={}>暂时没有本类信息</td></tr>", column_count_);
  }
  return html.Append("{}</table>", rows_);
}

Html EditButton() { return Markup("<input type=submit value='修 改'>"); }

Html DeleteLink(std::string_view url) { return ConfirmedLink(url, "删除", "您确定删除本记录吗？"); }

bool IsPlainDecimal(std::string_view text) {
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "1" : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(whole) && digits(fraction);
}

Money ReadFee(std::string_view text) {
  const std::string trimmed = Trim(text);
  return IsPlainDecimal(trimmed) ? Money::Parse(trimmed).value_or(Money()) : Money();
}

double ReadNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  return IsPlainDecimal(trimmed) ? ParseNumber(trimmed).value_or(0) : 0;
}

}  // namespace kestrune
