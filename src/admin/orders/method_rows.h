// What the pages of the payment and delivery methods share: a list whose every row is a form that
// saves that row, and the reading of the fees typed into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "admin/common/list_table.h"

namespace kestrune {

class MethodTable {
 public:
  explicit MethodTable(const std::vector<ListColumn>& columns);

  // The row's fields are posted to `edit_url` by its button "修 改".
  void AddRow(std::string_view edit_url, const std::vector<Cell>& cells);

  // Without rows, the text that says so across the whole table.
  Html Finish() const;

 private:
  const std::int64_t column_count_;
  Html heading_;
  Html rows_;
};

Html EditButton();
Html DeleteLink(std::string_view url);

// A typed fee or weight: a plain decimal number, else 0. Negative numbers stand.
Money ReadFee(std::string_view text);
double ReadNumber(std::string_view text);

// Whether the text is an optional sign, digits, and perhaps a point with more digits.
bool IsPlainDecimal(std::string_view text);

}  // namespace kestrune
