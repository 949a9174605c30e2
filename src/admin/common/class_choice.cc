#include "admin/common/class_choice.h"

#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "admin/common/tree_widgets.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

Html BuildClassListBox(std::string_view name, const Html& options, int width, bool multiple) {
  return Markup("<select name='{}' size=2 style='height:200px;width:{}px'{}>{}</select>", name,
                width, multiple ? " multiple" : "", options);
}

}  // namespace

Html BuildClassFilterSelect(Database& db, const ClassTree& tree, std::string_view selected) {
  return BuildSelectBox("qclass", TreeOptions(db, tree), selected, "所有分类");
}

SqlText InClassSubtree(Database& db, const ClassTree& tree, std::string_view class_id) {
  const std::optional<DbRow> top = db.Find(tree.table(), ParseInteger(class_id).value_or(0));
  if (!top) return Sql("1 = 0");
  return Sql("d_classid in (select d_id from ? where d_path like ?)", tree.table(),
             StartingWith(top->Text("d_path")));
}

Html BuildFilingOptions(Database& db, const ClassTree& tree, const SqlText& closed,
                        std::string_view selected) {
  Html options;
  for (const DbRow& row : db.Query("select d_id, d_name, d_level, case when ? then 1 else 0 end as "
                                   "closed from ? order by d_order, d_id",
                                   closed, tree.table())) {
    options.Append("<option value='{}{}'{}{}>{}</option>", row.id(), row.Flag("closed") ? "-" : "",
                   row.Flag("closed") ? Markup(" style='background-color:#FF0000'") : Html(),
                   row.Text("d_id") == selected ? " selected" : "", IndentedName(row));
  }
  return options;
}

std::string RequireOpenClasses(RequestContext& ctx, std::string_view name, const char* none_message,
                               const char* closed_message) {
  std::string choice = RequireText(ctx, name, none_message);
  if (Contains(choice, "-")) Refuse(closed_message);
  return choice;
}

void WriteTargetClassForm(RequestContext& ctx, std::string_view list_url, std::string_view title,
                          const Html& options, bool multiple) {
  const std::string ticked = RequireText(ctx, "selectdel", "提示：请先选择记录再操作！");
  ctx.Write(
      "<form action='{}' method=post name=form1><table cellspacing=1 class=form align=center>"
      "<tr><th>{}</th></tr><tr align=center><td><b>目标分类</b></td></tr>"
      "<tr align=center><td>{}</td></tr><tr align=center><td>{}{}</td></tr></table></form>",
      MakeUrl(list_url, {{"action", ctx.AdminAction}, {"flag", 1}}), title,
      BuildClassListBox("d_toid", options, 400, multiple), SubmitButton(" 确定 "),
      HiddenInput("hiddenarticleidlist", ticked));
}

void WriteMoveAllForm(RequestContext& ctx, std::string_view list_url, std::string_view title,
                      const Html& options) {
  WriteTransferForm(ctx, MakeUrl(list_url, {{"action", "savemove"}}), title,
                    BuildClassListBox("d_fromid", options, 300, true),
                    BuildClassListBox("d_toid", options, 300, false));
}

void WriteTransferForm(RequestContext& ctx, std::string_view action_url, std::string_view title,
                       const Html& from, const Html& to) {
  ctx.Write(
      "<form action='{}' method=post name=form1><table cellspacing=1 class=form align=center>"
      "<tr><th colspan=3>{}</th></tr>"
      "<tr align=center><td><b>当前分类</b></td><td></td><td><b>目标分类</b></td></tr>"
      "<tr align=center><td width='40%'>{}</td><td width='10%'>{}</td><td width='40%'>{}</td>"
      "</tr></table></form>",
      action_url, title, from, SubmitButton("转移到>>>"), to);
}

}  // namespace kestrune
