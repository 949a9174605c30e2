#include "admin/site/navi_menu_classes.h"

#include <algorithm>
#include <map>
#include <span>

#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/common/tree_widgets.h"
#include "admin/site/navi_menu.h"
#include "core/validators.h"
#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr std::int64_t kMostPickerRows = 10000;

// Appends copies of classes given in tree order. One whose parent is not among them is a top row.
void CopyClassesToNaviMenu(Database& db, std::span<const DbRow> classes, bool with_children,
                           bool in_new_window) {
  std::map<std::int64_t, std::int64_t> copies;  // class id to menu row id
  for (const DbRow& source : classes) {
    const std::int64_t parent = copies[source.Int("d_pid")];
    copies[source.id()] = kNaviMenuTree.Insert(db, parent,
                                               {{"d_name", source.Text("d_name")},
                                                {"d_typeflag", kClassMenu},
                                                {"d_openflag", in_new_window},
                                                {"d_includechildflag", with_children}});
  }
}

void CopyPick(RequestContext& ctx, const DbRecordset& classes, const std::string& number) {
  const std::string id = ctx.Param("d_id" + number);
  if (!IsDigitString(id)) return;
  const auto top = std::ranges::find(classes, ParseInteger(id).value_or(0), &DbRow::id);
  if (top == classes.end()) Refuse("提示：分类id错误！");
  const bool with_children = ctx.Param("d_includechildflag" + number) == "1";
  const auto is_outside = [&](const DbRow& row) {
    return row.Int("d_level") <= top->Int("d_level");
  };
  const auto end = with_children ? std::find_if(top + 1, classes.end(), is_outside) : top + 1;
  CopyClassesToNaviMenu(ctx.db(), {top, end}, with_children,
                        ctx.Param("d_openflag" + number) != "0");
}

// Flags 1 to 3: a heading's box sets its column. Flag 4: a row's choice sets its other two boxes.
void WriteCheckSelectScript(RequestContext& ctx) {
  ctx.Write(R"(<script language=javascript>
function CheckSelect(flag, row) {
  const boxes = document.forms.delform.elements;
  if (flag === '4') {
    const checked = boxes['d_id' + row].checked;
    boxes['d_includechildflag' + row].checked = boxes['d_openflag' + row].checked = checked;
    return;
  }
  const [heading, column] = {
    1: ['chkSelectChild', 'd_includechildflag'],
    2: ['chkSelectOpen', 'd_openflag'],
    3: ['chkSelectID', 'd_id'],
  }[flag];
  for (let i = 1; i <= Number(boxes.hiddencount.value); i++) {
    boxes[column + i].checked = boxes[heading].checked;
  }
}
</script>)");
}

}  // namespace

void WriteNaviMenuClassPicker(RequestContext& ctx) {
  const auto on_click = [](int flag, const std::string& row) {
    return Markup(" onclick=\"CheckSelect('{}', '{}')\"", flag, row);
  };
  const auto heading = [&](const char* text, const char* box, int flag) {
    return Markup("{}<br>{}", text, CheckBox(box, 1, false, {}, on_click(flag, "")));
  };
  ListTable list({{"ID", "6%"},
                  {"分类名称", "50%"},
                  {heading("包含子类", "chkSelectChild", 1), "6%"},
                  {heading("本窗口打开", "chkSelectOpen", 2), "8%"},
                  {heading("选择", "chkSelectID", 3), "6%"}});
  std::int64_t count = 0;
  for (const DbRow& row : kProductClassTree.Rows(ctx.db())) {
    const std::string number = std::to_string(++count);
    const bool is_top = row.Int("d_pid") == 0;
    list.AddRow({row.id(), LeftAligned(FormatTreeCell(row)),
                 CheckBox("d_includechildflag" + number, 1, is_top),
                 CheckBox("d_openflag" + number, 0, is_top),
                 CheckBox("d_id" + number, row.id(), is_top, {}, on_click(4, number))});
  }
  if (count > 0) list.AddWideRow(Markup("<div align=right>{}</div>", SubmitButton("执行")));
  ctx.Write("<form action='{}' method=post name=delform>{}{}</form>",
            MakeUrl(kNaviMenuUrl, {{"action", "select"}}), list.Finish({}, {}, "没有记录"),
            HiddenInput("hiddencount", count));
  WriteCheckSelectScript(ctx);
}

void AdminNaviMenuSelect(RequestContext& ctx) {
  const std::int64_t count = std::min(RequireId(ctx, "hiddencount"), kMostPickerRows);

  Transaction tx(ctx.db());
  const DbRecordset classes = kProductClassTree.Rows(ctx.db());
  for (std::int64_t n = 1; n <= count; ++n) CopyPick(ctx, classes, std::to_string(n));
  tx.Commit();

  const std::string again = MakeUrl(kNaviMenuUrl, {{"action", "add"}, {"typeflag", kClassMenu}});
  WriteMessageBox(ctx, "新增信息成功！", {{"返回继续新增", again}, {kBackToList, kNaviMenuUrl}});
}

void AdminNaviMenuImport(RequestContext& ctx) {
  Transaction tx(ctx.db());
  kNaviMenuTree.Insert(ctx.db(), 0,
                       {{"d_name", "首 页"},
                        {"d_linkurl", "./"},
                        {"d_typeflag", kClassMenu},
                        {"d_includechildflag", 1}});
  CopyClassesToNaviMenu(ctx.db(), kProductClassTree.Rows(ctx.db()), /*with_children=*/true,
                        /*in_new_window=*/false);
  tx.Commit();

  WriteMessageBox(ctx, "导入分类数据成功！", {{"返回列表修改", kNaviMenuUrl}});
}

}  // namespace kestrune
