#include "admin/console/schemes.h"

#include "admin/common/form_table.h"
#include "admin/common/list_table.h"
#include "admin/console/scheme_widgets.h"
#include "core/admin_frame.h"
#include "core/formats.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

constexpr char kListUrl[] = "?m=admin_template";
constexpr SqlName kTable = "Kestrune_Template";

struct SchemeRow {
  std::string name;
  std::string folder;
  std::string description;
  bool is_current = false;
};

void AdminTemplateList(RequestContext& ctx) {
  ListTable list({{"ID", "7%"},
                  {"方案名称", "20%"},
                  {"方案所在文件夹", "15%"},
                  {"方案描述", "20%"},
                  {"是否当前使用", "10%"},
                  {SelectAllBox(), "8%"}},
                 MakeUrl(kListUrl, {{"action", ""}}));
  const DbRecordset schemes = ctx.db().Query("select * from ? order by d_id", kTable);
  for (const DbRow& scheme : schemes) {
    list.AddRow({scheme.id(), LinkTo(TemplateEditUrl(kListUrl, scheme.id()), scheme.Text("d_name")),
                 scheme.Text("d_dir"), LeftAligned(EncodeHtml(scheme.Text("d_desc"))),
                 FormatFlagMark(scheme.Flag("d_selectedflag")), SelectBox(scheme.id(), "checkid")});
  }
  if (!schemes.empty()) {
    list.AddWideRow(BatchActionChoice({{"del", "删除"}, {"set", "设为当前模板"}}, {}, "执 行"));
  }
  ctx.Write(list.Finish({}, {}, kNoTemplateRows));
}

void WriteSchemeForm(RequestContext& ctx, const SchemeRow& scheme, const UrlParameters& target) {
  FormTable form(MakeUrl(kListUrl, target));
  form.AddRow("方案名称：", TextInput("d_name", scheme.name, 50), RequiredHint("方案名称"));
  form.AddRow("方案文件夹：", TextInput("d_dir", scheme.folder, 50),
              RequiredHint("方案所在的文件夹"));
  form.AddRow("方案描述：", TextArea("d_desc", scheme.description, 50, 5),
              RequiredHint("方案描述信息"));
  form.AddRow("是否当前使用：", CheckBox("d_selectedflag", 1, scheme.is_current),
              Hint("选中当前就采用本模板"));
  ctx.Write(form.FinishWith(TemplateFormButtons(kListUrl)));
}

void MakeCurrent(Database& db, std::int64_t id) {
  db.Execute("update ? set d_selectedflag = case when d_id = ? then 1 else 0 end", kTable, id);
}

// Stores the posted scheme under `id`, or as a new one.
void StoreScheme(RequestContext& ctx, std::optional<std::int64_t> id) {
  const SchemeRow scheme = {RequireText(ctx, "d_name", kTemplateNameEmpty),
                            RequireText(ctx, "d_dir", "提示：文件夹名称不允许为空！"),
                            ctx.Param("d_desc"), ctx.Param("d_selectedflag") == "1"};
  const Fields fields = {{"d_name", scheme.name},
                         {"d_dir", scheme.folder},
                         {"d_desc", scheme.description},
                         {"d_selectedflag", scheme.is_current}};

  Database& db = ctx.db();
  Transaction tx(db);
  if (db.Exists("select 1 from ? where d_dir = ? and d_id <> ?", kTable, scheme.folder,
                id.value_or(0))) {
    Refuse("提示：文件夹名称已经存在！");
  }
  if (!id) {
    id = db.Insert(kTable, fields);
  } else if (!db.Update(kTable, *id, fields)) {
    Refuse();
  }
  if (scheme.is_current) MakeCurrent(db, *id);
  tx.Commit();
  ClearTemplateCache(ctx);
}

void AdminTemplateAdd(RequestContext& ctx) { WriteSchemeForm(ctx, {}, {{"action", "save"}}); }

void AdminTemplateSave(RequestContext& ctx) {
  StoreScheme(ctx, std::nullopt);
  WriteTemplateAddedBox(ctx, kListUrl, kListUrl);
}

void AdminTemplateEdit(RequestContext& ctx) {
  const DbRow row = OrRefuse(ctx.db().Find(kTable, RequireId(ctx, "id")));
  WriteSchemeForm(
      ctx, {row.Text("d_name"), row.Text("d_dir"), row.Text("d_desc"), row.Flag("d_selectedflag")},
      {{"action", "update"}, {"id", row.id()}});
}

void AdminTemplateUpdate(RequestContext& ctx) {
  const std::int64_t id = RequireId(ctx, "id");
  StoreScheme(ctx, id);
  WriteTemplateUpdatedBox(ctx, kListUrl, id, kListUrl);
}

// The scheme's pages and blocks stay.
void AdminTemplateDel(RequestContext& ctx) {
  ctx.db().Execute("delete from ? where d_id in ?", kTable, ReadTemplateRowsToDelete(ctx));
  ClearTemplateCache(ctx);
  WriteMessageBox(ctx, "删除成功！", {{kBackToList, kListUrl}});
}

void AdminTemplateSet(RequestContext& ctx) {
  RequireText(ctx, "checkid", "提示：请先选择记录再操作！");
  const std::int64_t id = RequireId(ctx, "checkid", "提示：只能选择一条记录操作！");

  Transaction tx(ctx.db());
  if (!ctx.db().Find(kTable, id)) Refuse();
  MakeCurrent(ctx.db(), id);
  tx.Commit();

  ClearTemplateCache(ctx);
  WriteMessageBox(ctx, kDone, {{kBackToList, kListUrl}});
}

}  // namespace

void AdminTemplate(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(
      ctx, "系统管理>>模板方案管理",
      {{"所有方案页", kListUrl}, {"添加方案", MakeUrl(kListUrl, {{"action", "add"}})}});
  RunAction(ctx,
            {{"add", AdminTemplateAdd},
             {"save", AdminTemplateSave},
             {"edit", AdminTemplateEdit},
             {"update", AdminTemplateUpdate},
             {"del", AdminTemplateDel},
             {"set", AdminTemplateSet}},
            AdminTemplateList);
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
