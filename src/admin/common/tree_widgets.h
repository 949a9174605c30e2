// What the pages of every ClassTree have in common. `list_url` is the module's address.
#pragma once

#include <string_view>

#include "admin/common/class_tree.h"
#include "core/request_context.h"
#include "core/select_box.h"

namespace kestrune {

// The address of the module's action "edit" for the row.
std::string TreeEditUrl(std::string_view list_url, const DbRow& row);

// A list's name cell: indent, folder, name and the number of descendants. Given an address, the
// name is a link to the row's edit form.
Html FormatTreeCell(const DbRow& row, std::string_view list_url = "");

// The name after one wide space per level.
Html IndentedName(const DbRow& row);

// One option per row, in tree order and indented by level.
Options TreeOptions(Database& db, const ClassTree& tree);

// A drop-down of the top level, as 0 under the caption, and all rows.
Html BuildParentSelect(Database& db, const ClassTree& tree, std::string_view top_caption,
                       const Value& selected, bool disabled);

// A select with further `attributes` in its tag.
Html BuildSelect(std::string_view name, const Options& options, const Value& selected,
                 const Html& attributes);

// The buttons "确　定" and "返 回" of a tree's forms.
Html TreeFormButtons(std::string_view list_url);

// The whole actions "up" and "down", for the row that the request value `id` names.
void SwapTreeRow(RequestContext& ctx, const ClassTree& tree, Direction direction,
                 std::string_view list_url);

}  // namespace kestrune
