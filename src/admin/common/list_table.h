#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/select_box.h"
#include "platform/html.h"

namespace kestrune {

struct ListColumn {
  Html caption;
  std::string_view width;  // "7%"
};

struct Cell {
  template <std::convertible_to<Html> Content>
  Cell(Content content) : html(std::move(content)) {}

  Html html;
  std::string_view align;
};

Cell LeftAligned(const Html& content);
Cell RightAligned(const Html& content);

// The check boxes of the selection column: the one in its heading, and a row's.
Html SelectAllBox(std::string_view name = "chkSelectAll");
Html SelectBox(const Value& id, std::string_view name = "selectdel");

// The choice of batch actions, which sends the form `delform`. Empty without actions.
Html BatchActionForm(std::string_view form_url, const Options& actions);

// The same choice for a row inside the list's own form, which any list form may hold.
Html BatchActionChoice(const Options& actions, const Value& selected = {},
                       std::string_view caption = "执行");

// The table of a console list.
class ListTable {
 public:
  // With a `form_url` the rows lie in the form `delform`. The address ends in "action=", to which a
  // batch action appends its name.
  explicit ListTable(const std::vector<ListColumn>& columns, std::string form_url = "");

  // For a form that a script knows by another name. Such a list offers its batch actions inside
  // the form, through BatchActionChoice: those of Finish send `delform`.
  void SetFormName(std::string name) { form_name_ = std::move(name); }

  void AddRow(const std::vector<Cell>& cells);
  void AddWideRow(const Html& content);

  // The whole table: the rows, then `bar` beside the choice of batch actions. Without rows, just
  // the text that says so.
  Html Finish(const Html& bar = {}, const Options& batch_actions = {},
              std::string_view empty_text = "暂无此类数据！") const;

 private:
  const std::int64_t column_count_;
  const std::string form_url_;
  std::string form_name_ = "delform";
  Html heading_;
  Html rows_;
};

}  // namespace kestrune
