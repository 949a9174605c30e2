#include "admin/console/scheme_texts.h"

#include "admin/common/form_table.h"
#include "admin/common/list_table.h"
#include "admin/common/ordered_list.h"
#include "admin/console/scheme_widgets.h"
#include "core/admin_frame.h"
#include "core/page_types.h"
#include "platform/number.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

// Pages and blocks differ in one column: a page has a type, a block a description.
struct TextKind {
  std::string_view url;
  SqlName table;
  std::string noun;
  const char* name_column;
  bool has_type;
};

const TextKind kPages = {"?m=admin_templatepage", "Kestrune_TemplatePage", "页", "d_name", true};
const TextKind kBlocks = {"?m=admin_templateblock", "Kestrune_TemplateBlock", "块", "d_type",
                          false};

// Nothing stands for the current scheme.
std::optional<std::int64_t> ChosenScheme(RequestContext& ctx) {
  const std::string id = ctx.Param("qtemplateid");
  return IsDigitString(id) ? ParseInteger(id) : std::nullopt;
}

std::string ListUrl(const TextKind& kind, const Value& scheme) {
  return MakeUrl(kind.url, {{"qtemplateid", scheme}});
}

// The current scheme comes first, so it shows when none is selected.
Options SchemeOptions(RequestContext& ctx) {
  return OptionsFrom(ctx.db().Query(
      "select d_name, d_id from Kestrune_Template order by d_selectedflag desc, d_id"));
}

// A stored type that is not on offer becomes an option too, or saving the form would change it.
Html BuildPageTypeSelect(const std::string& selected) {
  Options options;
  for (const auto& [type, label] : kPageTypes) options.push_back({type, label});
  if (!selected.empty() && !IsPageType(selected)) options.push_back({selected, selected});
  return BuildSelectBox("d_type", options, selected);
}

void WriteList(RequestContext& ctx, const TextKind& kind) {
  const std::optional<std::int64_t> scheme = ChosenScheme(ctx);
  const DbRecordset rows = ctx.db().Query(
      "select t.*, s.d_name as d_schemename from ? t left join Kestrune_Template s"
      " on s.d_id = t.d_templateid where ? order by t.d_order, t.d_id",
      kind.table, scheme ? Sql("t.d_templateid = ?", *scheme) : Sql("s.d_selectedflag = 1"));

  std::vector<ListColumn> columns = {
      {"ID", "7%"}, {"所属方案", "20%"}, {kind.noun + "名称", "20%"}};
  if (!kind.has_type) columns.push_back({"块描述", "30%"});
  columns.push_back({SelectAllBox(), "8%"});
  ListTable list(columns, MakeUrl(ListUrl(kind, scheme), {{"action", ""}}));
  for (const DbRow& row : rows) {
    std::vector<Cell> cells = {
        row.id(), row.Text("d_schemename"),
        LinkTo(TemplateEditUrl(kind.url, row.id()), row.Text(kind.name_column))};
    if (!kind.has_type) cells.push_back(LeftAligned(EncodeHtml(row.Text("d_desc"))));
    cells.emplace_back(SelectBox(row.id(), "checkid"));
    list.AddRow(cells);
  }
  if (!rows.empty()) list.AddWideRow(BatchActionChoice({{"del", "删除"}}, {}, "执 行"));
  ctx.Write(list.Finish({}, {}, kNoTemplateRows));
}

// The form for a stored row, or without one for a new row.
void WriteForm(RequestContext& ctx, const TextKind& kind, const std::optional<DbRow>& row) {
  const auto stored = [&](std::string_view column) { return row ? row->Text(column) : ""; };
  FormTable form(MakeUrl(kind.url, row ? UrlParameters{{"action", "update"}, {"id", row->id()}}
                                       : UrlParameters{{"action", "save"}}));
  form.SetName("form1");
  form.AddRow("所属方案：",
              BuildSelectBox("d_templateid", SchemeOptions(ctx), stored("d_templateid")),
              RequiredHint("选择所属方案"));
  form.AddRow(kind.noun + "名称：", TextInput(kind.name_column, stored(kind.name_column), 50),
              RequiredHint("模板" + kind.noun + "名称"));
  if (kind.has_type) {
    form.AddRow("页类型：", BuildPageTypeSelect(stored("d_type")),
                RequiredHint("模板页所属的类型"));
  }
  form.AddWideRow(kind.noun + "内容：",
                  TextArea("d_content", stored("d_content"), 100, 40) + RequiredHint());
  if (!kind.has_type) {
    form.AddRow("块描述：", TextArea("d_desc", stored("d_desc"), 50, 5),
                Hint(row ? "模板块描述" : "模板块描述信息"));
  }
  ctx.Write(form.FinishWith(TemplateFormButtons(ListUrl(kind, stored("d_templateid")))));
}

Fields ReadForm(RequestContext& ctx, const TextKind& kind) {
  Fields fields;
  fields.emplace_back("d_templateid", OrRefuse(ParseWholeNumber(ctx.Param("d_templateid")),
                                               "提示：方案不允许为空！"));
  fields.emplace_back(kind.name_column, RequireText(ctx, kind.name_column, kTemplateNameEmpty));
  if (kind.has_type) {
    fields.emplace_back("d_type", RequireText(ctx, "d_type", "提示：类型不允许为空！"));
  } else {
    fields.emplace_back("d_desc", ctx.Param("d_desc"));
  }
  fields.emplace_back("d_content", RequireText(ctx, "d_content", "提示：内容不允许为空！"));
  return fields;
}

void Save(RequestContext& ctx, const TextKind& kind) {
  Fields fields = ReadForm(ctx, kind);

  Transaction tx(ctx.db());
  fields.emplace_back("d_order", OrderedList(kind.table).NextPosition(ctx.db()));
  ctx.db().Insert(kind.table, fields);
  tx.Commit();

  ClearTemplateCache(ctx);
  WriteTemplateAddedBox(ctx, kind.url, ListUrl(kind, ChosenScheme(ctx)));
}

void Update(RequestContext& ctx, const TextKind& kind) {
  const std::int64_t id = RequireId(ctx, "id");
  if (!ctx.db().Update(kind.table, id, ReadForm(ctx, kind))) Refuse();
  ClearTemplateCache(ctx);
  WriteTemplateUpdatedBox(ctx, kind.url, id, ListUrl(kind, ChosenScheme(ctx)));
}

void Delete(RequestContext& ctx, const TextKind& kind) {
  const IdList ids = ReadTemplateRowsToDelete(ctx);

  Transaction tx(ctx.db());
  ctx.db().Execute("delete from ? where d_id in ?", kind.table, ids);
  OrderedList(kind.table).Renumber(ctx.db());
  tx.Commit();

  ClearTemplateCache(ctx);
  WriteMessageBox(ctx, "删除成功！", {{kBackToList, ListUrl(kind, ChosenScheme(ctx))}});
}

void RunTextAction(RequestContext& ctx, const TextKind& kind) {
  const std::string& action = ctx.AdminAction;
  if (action == "add") return WriteForm(ctx, kind, std::nullopt);
  if (action == "save") return Save(ctx, kind);
  if (action == "edit") {
    return WriteForm(ctx, kind, OrRefuse(ctx.db().Find(kind.table, RequireId(ctx, "id"))));
  }
  if (action == "update") return Update(ctx, kind);
  if (action == "del") return Delete(ctx, kind);
  WriteList(ctx, kind);
}

void ServeTexts(RequestContext& ctx, const TextKind& kind) {
  const Html chooser = BuildSelectBox("qtemplateid", SchemeOptions(ctx), ChosenScheme(ctx));
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "系统管理>>模板" + kind.noun + "管理",
                   {{"当前使用方案", std::string(kind.url)},
                    {"添加模板" + kind.noun, MakeUrl(kind.url, {{"action", "add"}})}},
                   FilterForm(kind.url, Markup("选择名称：{}", chooser)));
  RunTextAction(ctx, kind);
  WriteAdminFoot(ctx);
}

}  // namespace

void AdminTemplatePage(RequestContext& ctx) { ServeTexts(ctx, kPages); }

void AdminTemplateBlock(RequestContext& ctx) { ServeTexts(ctx, kBlocks); }

}  // namespace kestrune
