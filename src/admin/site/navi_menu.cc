#include "admin/site/navi_menu.h"

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/common/tree_widgets.h"
#include "admin/site/navi_menu_classes.h"
#include "admin/site/navi_menu_script.h"
#include "admin/site/upload_tree.h"
#include "core/admin_frame.h"
#include "core/output.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr SqlName kTable = kNaviMenuTree.table();

struct MenuRowForm {
  std::string name;
  bool in_new_window = false;
  std::string link;
  std::string icon;
};

std::string ActionUrl(std::string_view action, const UrlParameters& more = {}) {
  UrlParameters parameters = {{"action", action}};
  parameters.insert(parameters.end(), more.begin(), more.end());
  return MakeUrl(kNaviMenuUrl, parameters);
}

std::string AddChildUrl(std::int64_t parent_id) {
  return ActionUrl("add", {{"id", parent_id}, {"typeflag", kCustomMenu}});
}

std::string_view GetNaviMenuTypeName(std::int64_t type) {
  return type == kClassMenu ? "分类菜单" : "自定义菜单";
}

void WriteNaviMenuTypeBar(RequestContext& ctx) {
  const Options types = {{kClassMenu, GetNaviMenuTypeName(kClassMenu)},
                         {kCustomMenu, GetNaviMenuTypeName(kCustomMenu)}};
  const Html import_link = ConfirmedLink(
      ActionUrl("import"), "分类导入",
      "当分类设置完整后，使用此功能可以自动新增所有的一级导航菜单，您确定要进行操作吗");
  WriteLocationBar(
      ctx, "商品管理>>导航菜单管理", {},
      Markup("<form action='{}' method=post>选择类型：{} {} "
             "[{}]&nbsp;&nbsp;[{}]&nbsp;&nbsp;[{}]</form>",
             ActionUrl("add"), BuildSelectBox("typeflag", types, ctx.Param("typeflag")),
             SubmitButton("新 增"), LinkTo(kNaviMenuUrl, "所有菜单"), import_link,
             LinkTo(ActionUrl("js"), "生成菜单文件")));
}

void AdminNaviMenuList(RequestContext& ctx) {
  const DbRecordset rows = ctx.db().Query("select * from ? order by d_order, d_id", kTable);
  ListTable list(
      {{"ID", "6%"}, {"菜单名称", "30%"}, {"菜单类型", "15%"}, {"排序", "10%"}, {"操作", "30%"}},
      ActionUrl("empty"));
  for (const DbRow& row : rows) {
    const Html delete_link = ConfirmedLink(
        ActionUrl("del", {{"id", row.id()}}), "删除菜单",
        "提示：删除菜单操作将删除此菜单中的所有子菜单，并且不能恢复！确定要删除此菜单吗？");
    list.AddRow({row.Int("d_order"), LeftAligned(FormatTreeCell(row, kNaviMenuUrl)),
                 GetNaviMenuTypeName(row.Int("d_typeflag")), MoveArrows(kNaviMenuUrl, row),
                 Markup("{} {}", LinkTo(AddChildUrl(row.id()), "添加子类"), delete_link)});
  }
  if (!rows.empty()) {
    const Html ask =
        Markup("if (confirm('清空菜单会清除所有的菜单数据，你确定要执行吗？')) this.form.submit()");
    list.AddWideRow(Markup("<div align=right>操作：{} {}</div>",
                           BuildSelectBox("checkaction", {{"empty", "清空"}}),
                           Button("执行", ask)));
  }
  ctx.Write(list.Finish({}, {}, "没有记录"));
}

Html BuildNaviMenuIconSelect(RequestContext& ctx) {
  Options icons = {{"", "请选择..."}};
  if (const auto folder = UploadFolder::Open(ctx.files(), "NaviMenu")) {
    for (const StoredUpload& file : folder->Files()) {
      icons.push_back({"UploadFile/NaviMenu/" + file.name, file.name});
    }
  }
  if (icons.size() == 1) icons.push_back({"", "还没有上传图片"});
  return Markup("{}<div id='d_showpic'></div>",
                BuildSelect("d_piclist", icons, "", Markup(" onchange='show_menuico()'")));
}

void WriteShowMenuIcoScript(RequestContext& ctx) {
  ctx.Write(R"(<script language=javascript>
function show_menuico() {
  const src = document.myform.d_piclist.value;
  if (src === '') return;
  document.myform.d_picurl.value = src;
  document.getElementById('d_showpic').replaceChildren(Object.assign(new Image(), {src}));
}
</script>)");
}

Html BuildNaviMenuParentSelect(RequestContext& ctx, const Value& selected, bool disabled) {
  return BuildParentSelect(ctx.db(), kNaviMenuTree, "无（作为一级菜单）", selected, disabled);
}

void WriteMenuRowForm(RequestContext& ctx, const std::string& target, const Html& parent_select,
                      const MenuRowForm& row) {
  FormTable form(target);
  form.AddRow("所属菜单：", parent_select);
  form.AddRow("菜单名称：", TextInput("d_name", row.name, 50, 50),
              RequiredHint("必填，最大25个中文"));
  form.AddRow("打开方式：",
              RadioButtons("d_openflag", {{0, "本窗口"}, {1, "新窗口"}}, row.in_new_window),
              Hint("必填，最大25个中文"));
  form.AddRow("链接地址：", TextInput("d_linkurl", row.link, 50, 100),
              Hint("菜单的链接地址，如果网络上的地址用http://开头"));
  form.AddRow(
      "链接图标：",
      TextInput("d_picurl", row.icon, 50, 100) + UploadButton("image", "navimenu", "d_picurl"),
      Hint("菜单前面的小图标的地址"));
  form.AddRow("选择图标：", BuildNaviMenuIconSelect(ctx), Hint("选择已经上传的图标"));
  ctx.Write(form.FinishWith(TreeFormButtons(kNaviMenuUrl)));
  WriteShowMenuIcoScript(ctx);
}

Fields ReadMenuRowForm(RequestContext& ctx) {
  return {{"d_name", RequireText(ctx, "d_name", "提示：名称不能为空")},
          {"d_openflag", RequireId(ctx, "d_openflag")},
          {"d_linkurl", ctx.Param("d_linkurl")},
          {"d_picurl", ctx.Param("d_picurl")}};
}

void AdminNaviMenuAdd(RequestContext& ctx) {
  if (ctx.Param("typeflag") != "1") return WriteNaviMenuClassPicker(ctx);
  WriteMenuRowForm(ctx, ActionUrl("save"), BuildNaviMenuParentSelect(ctx, ctx.Param("id"), false),
                   {});
}

void AdminNaviMenuSave(RequestContext& ctx) {
  Fields row = ReadMenuRowForm(ctx);
  row.insert(row.end(), {{"d_typeflag", kCustomMenu}, {"d_includechildflag", 1}});
  const std::int64_t parent_id = RequireId(ctx, "d_pid");

  Transaction tx(ctx.db());
  kNaviMenuTree.Insert(ctx.db(), parent_id, row);
  tx.Commit();

  WriteMessageBox(ctx, "新增信息成功！",
                  {{"返回继续新增", AddChildUrl(parent_id)}, {kBackToList, kNaviMenuUrl}});
}

// Editing never moves a row.
void AdminNaviMenuEdit(RequestContext& ctx) {
  const DbRow row = OrRefuse(ctx.db().Find(kTable, RequireId(ctx, "id")));
  WriteMenuRowForm(ctx, ActionUrl("update", {{"id", row.id()}, {"pid", RequireId(ctx, "pid")}}),
                   BuildNaviMenuParentSelect(ctx, row.Int("d_pid"), true),
                   {row.Text("d_name"), row.Int("d_openflag") != 0, row.Text("d_linkurl"),
                    row.Text("d_picurl")});
}

void AdminNaviMenuUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  const std::string edit_url = ActionUrl("edit", {{"id", id}, {"pid", RequireId(ctx, "pid")}});
  if (!ctx.db().Update(kTable, id, ReadMenuRowForm(ctx))) Refuse();
  WriteMessageBox(ctx, "修改信息成功！", {{"返回继续修改", edit_url}, {kBackToList, kNaviMenuUrl}});
}

void AdminNaviMenuUp(RequestContext& ctx) {
  SwapTreeRow(ctx, kNaviMenuTree, Direction::kUp, kNaviMenuUrl);
}

void AdminNaviMenuDown(RequestContext& ctx) {
  SwapTreeRow(ctx, kNaviMenuTree, Direction::kDown, kNaviMenuUrl);
}

void AdminNaviMenuDel(RequestContext& ctx) {
  RequireText(ctx, "id", "提示：请先选择记录再操作！");
  const std::int64_t id = RequireId(ctx, "id");

  Transaction tx(ctx.db());
  OrRefuse(ctx.db().Find(kTable, id), kRowNotFound);
  kNaviMenuTree.Delete(ctx.db(), id);
  tx.Commit();

  WriteMessageBox(ctx, "删除菜单成功！", {{kBackToList, kNaviMenuUrl}});
}

void AdminNaviMenuEmpty(RequestContext& ctx) {
  ctx.db().Execute("delete from ?", kTable);
  WriteAlertAndRedirect(ctx, "清空记录操作成功！", kNaviMenuUrl);
}

}  // namespace

void AdminNaviMenu(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteNaviMenuTypeBar(ctx);
  RunAction(ctx,
            {{"down", AdminNaviMenuDown},
             {"up", AdminNaviMenuUp},
             {"add", AdminNaviMenuAdd},
             {"save", AdminNaviMenuSave},
             {"edit", AdminNaviMenuEdit},
             {"update", AdminNaviMenuUpdate},
             {"del", AdminNaviMenuDel},
             {"empty", AdminNaviMenuEmpty},
             {"import", AdminNaviMenuImport},
             {"select", AdminNaviMenuSelect},
             {"js", AdminNaviMenuJs}},
            AdminNaviMenuList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
