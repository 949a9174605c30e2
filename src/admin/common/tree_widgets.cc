/*
 * Turns the rows of a ClassTree into the HTML of the console's lists and forms, and carries out
 * the move of a single row. Cells and select options alike take their indent from the row's stored
 * level, so the rows must come in tree order for the nesting to read correctly. The move runs in a
 * transaction of its own and then sends the browser back to the list.
 */
#include "admin/common/tree_widgets.h"

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "core/output.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// A row at level 2 gets the step twice, and one at level 0 gets none. The step goes in as markup,
// so it must be a literal and not stored text.
Html Indent(const DbRow& row, std::string_view step) {
  Html indent;
  for (std::int64_t level = row.Int("d_level"); level > 0; --level) indent.AppendTrusted(step);
  return indent;
}

}  // namespace

std::string TreeEditUrl(std::string_view list_url, const DbRow& row) {
  return MakeUrl(list_url, {{"action", "edit"}, {"id", row.id()}, {"pid", row.Int("d_pid")}});
}

Html FormatTreeCell(const DbRow& row, std::string_view list_url) {
  Html name = row.Text("d_name");
  // Bold goes on before the link, so a top-level name becomes a link around bold text.
  if (row.Int("d_level") == 0) name = Markup("<b>{}</b>", name);
  if (!list_url.empty()) name = LinkTo(TreeEditUrl(list_url, row), name);
  // A row with d_child 0 shows tree_folder3.gif and ends in [0]; one with d_child 5 shows
  // tree_folder4.gif and ends in [5].
  return Markup("{}<img src='admin/tree_folder{}.gif' border=0>{}[{}]", Indent(row, "&nbsp;&nbsp;"),
                row.Int("d_child") == 0 ? 3 : 4, name, row.Int("d_child"));
}

Html IndentedName(const DbRow& row) { return Indent(row, "　") + row.Text("d_name"); }

Options TreeOptions(Database& db, const ClassTree& tree) {
  Options options;
  for (const DbRow& row : tree.Rows(db)) {
    options.push_back({row.id(), IndentedName(row)});
  }
  return options;
}

Html BuildParentSelect(Database& db, const ClassTree& tree, std::string_view top_caption,
                       const Value& selected, bool disabled) {
  Options options = TreeOptions(db, tree);
  options.insert(options.begin(), {0, top_caption});
  return BuildSelect("d_pid", options, selected, disabled ? " disabled" : "");
}

Html BuildSelect(std::string_view name, const Options& options, const Value& selected,
                 const Html& attributes) {
  return Markup("<select name='{}'{}>{}</select>", name, attributes,
                BuildOptions(options, selected));
}

Html TreeFormButtons(std::string_view list_url) {
  return Markup("{}&nbsp;{}", SubmitButton("确　定"), LinkButton("返 回", list_url));
}

void SwapTreeRow(RequestContext& ctx, const ClassTree& tree, Direction direction,
                 std::string_view list_url) {
  constexpr char kBadId[] = "无效ID号！";
  const std::int64_t id = RequireId(ctx, "id", kBadId);

  // The lookup and the swap share one transaction, so the row that was found is the row that is
  // moved. An id without a row gets the same message as a malformed one.
  Transaction tx(ctx.db());
  OrRefuse(ctx.db().Find(tree.table(), id), kBadId);
  const bool swapped = tree.Swap(ctx.db(), id, direction);
  tx.Commit();

  // When nothing was swapped, the list simply comes back without an alert.
  if (swapped) WriteAlertScript(ctx, "排序移动操作成功！");
  WriteRedirectScript(ctx, list_url);
}

}  // namespace kestrune
