#include "admin/catalogue/class_attributes.h"

#include <map>

#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/product_attributes.h"

namespace kestrune {
namespace {

Html AttributeRow(std::int64_t number, const DbRow* stored) {
  const auto field = [&](const std::string& column) { return column + std::to_string(number); };
  const auto select = [&](const char* column, const Options& options) {
    return BuildSelectBox(field(column), options, stored ? (*stored)[column] : Value());
  };
  const Options no_yes = {{0, "否"}, {1, "是"}};
  Html name = TextInput(field("d_name"), stored ? stored->Text("d_name") : "", 40);
  if (stored) name += Button("清 除", Markup("this.form.{}.value=''", field("d_name")));
  return Markup(
      "<tr><td width='15%'>附加属性{}：</td><td width='55%'>名&nbsp;&nbsp;&nbsp;&nbsp;称：{}<br>"
      "显示类型：{} 是否必填：{} 排&nbsp;&nbsp;&nbsp;&nbsp;序：{} "
      "查询字段：{}</td><td>{}</td></tr>",
      number, name,
      select("d_typeflag", {{kTextAttribute, "文本框"},
                            {kDropDownAttribute, "下拉框"},
                            {kCheckBoxesAttribute, "多选框"}}),
      select("d_requireflag", no_yes), TextInput(field("d_order"), number, 6),
      select("d_searchflag", no_yes),
      Hint(stored ? "如果是下拉框，多选框，名称格式是“名称:下拉框数值1,下拉框数值2,..."
                  : "如果是下拉框,多选框，名称格式是“名称:下拉框数值1,下拉框数值2,..."));
}

// By sort number; equal numbers keep the form's order.
std::multimap<std::int64_t, Fields> ReadAttributeRows(RequestContext& ctx) {
  std::multimap<std::int64_t, Fields> rows;
  for (std::int64_t row = 1; row <= kMostAttributes; ++row) {
    const std::string number = std::to_string(row);
    const std::string name = ctx.Param("d_name" + number);
    if (name.empty()) continue;
    const std::int64_t type = ParseInteger(ctx.Param("d_typeflag" + number)).value_or(0);
    if (type > kTextAttribute && !(Contains(name, ":") && Contains(name, ","))) {
      Refuse("提示：" + name + "格式不对");
    }
    rows.emplace(RequireId(ctx, "d_order" + number, ("提示：" + name + "排序号码需要为空").c_str()),
                 Fields{{"d_name", name},
                        {"d_typeflag", type},
                        {"d_requireflag", ctx.Param("d_requireflag" + number) == "1"},
                        {"d_searchflag", ctx.Param("d_searchflag" + number) == "1"}});
  }
  return rows;
}

}  // namespace

DbRecordset ClassAttributes(Database& db, std::int64_t class_id) {
  return db.Query(
      "select * from Kestrune_ProductClassSub where d_classid = ? order by d_order, d_id limit ?",
      class_id, kMostAttributes);
}

Html BuildAttributeEditor(const DbRecordset& attributes) {
  Html rows;
  for (std::int64_t i = 0; i < kMostAttributes; ++i) {
    rows += AttributeRow(i + 1, i < std::ssize(attributes) ? &attributes[i] : nullptr);
  }
  // Without autocomplete=off a browser that comes back restores the tick but not the table.
  return Markup(
      "<label><input type=checkbox autocomplete=off onclick='showadditional()'{}>"
      "显示附加属性设置</label><table id=additable class=form cellspacing=1 style='{}'>{}</table>",
      attributes.empty() ? "" : " checked", attributes.empty() ? "display:none" : "", rows);
}

void StoreClassAttributes(RequestContext& ctx, std::int64_t class_id) {
  ctx.db().RequireTransaction();
  auto rows = ReadAttributeRows(ctx);
  ctx.db().Execute("delete from Kestrune_ProductClassSub where d_classid = ?", class_id);
  std::int64_t position = 0;
  for (auto& [sort_number, fields] : rows) {
    fields.insert(fields.end(), {{"d_classid", class_id}, {"d_order", ++position}});
    ctx.db().Insert("Kestrune_ProductClassSub", fields);
  }
}

}  // namespace kestrune
