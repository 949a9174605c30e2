/*
 * Runs two pop-up windows that hand the ids ticked in a list to a form field of the window that
 * opened them. Both go through RunPicker, which checks the parameters and then either writes the
 * list or, for the action "select", writes a script that fills the field and closes the window.
 * The mode and the field name travel in the address from one request to the next.
 */
#include "admin/catalogue/pickers.h"

#include "admin/catalogue/product_search.h"
#include "admin/catalogue/product_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/common/tree_widgets.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// The values arrive as the request parameter flag, so they must match the numbers in the links:
// the gift form opens its picker with flag=1, the bundle row of the product form with flag=2.
enum PickerMode : std::int64_t { kGifts = 1, kBundleMembers = 2 };

struct Picker {
  std::int64_t mode;
  std::string url;  // with the mode and the opener's field

  std::string SelectUrl() const { return MakeUrl(url, {{"action", "select"}}); }
};

Html SelectAllAndConfirm() {
  return Markup("<div align=right>全选：{} {}</div>", SelectAllBox(), SubmitButton("确 定"));
}

// Gifts need a d_propertyflag of 2 or 3. Bundle members must not be 2, a pure gift, nor be bundles
// themselves, so bundles do not nest. A product with no stock still qualifies when d_stockflag is
// 1. A mode outside these two restricts nothing.
SqlText Candidates(std::int64_t mode) {
  const SqlText on_sale =
      Sql("d_checkflag = 1 and d_displayflag = 1 and (d_stockflag = 1 or d_stock > 0)");
  if (mode == kGifts) return Sql("? and d_propertyflag > 1", on_sale);
  if (mode == kBundleMembers) return Sql("? and d_propertyflag <> 2 and d_seriesflag = 0", on_sale);
  return Sql("1 = 1");
}

void AdminSelectProductList(RequestContext& ctx, const Picker& picker) {
  const ProductSearch search(ctx);
  const AdminPager pager = OpenAdminPager(
      ctx,
      {.select = Sql("d_id, d_name"),
       .from = Sql("? where ? and ?", kProductTable, Candidates(picker.mode), search.Condition()),
       .order = Sql("d_id desc")},
      search.AddTo(picker.url), 15);
  ctx.Write("<table class=list align=center cellspacing=1><tr><td>{}</td></tr></table>",
            FilterForm(picker.url, search.Inputs()));
  ListTable list({{"", "5%"}, {"ID", "15%"}, {SelectAllAndConfirm()}}, picker.SelectUrl());
  for (const DbRow& product : pager.Records) {
    list.AddRow({SelectBox(product.id()), product.id(), LeftAligned(product.Text("d_name"))});
  }
  ctx.Write(list.Finish(pager.Bar()));
}

void AdminSelectClassList(RequestContext& ctx, const Picker& picker) {
  Html lines;
  // A class with subclasses still shows its place in the tree, but its box is disabled and so
  // cannot be posted.
  for (const DbRow& row : kProductClassTree.Rows(ctx.db())) {
    lines.Append("{}<br>", CheckBox("selectdel", row.id(), false, IndentedName(row),
                                    row.Int("d_child") > 0 ? " disabled" : ""));
  }
  ListTable list({{SelectAllAndConfirm()}}, picker.SelectUrl());
  list.AddWideRow(lines);
  ctx.Write(list.Finish());
}

void RunPicker(RequestContext& ctx, std::string_view module_url,
               void (*write_list)(RequestContext&, const Picker&)) {
  WriteAdminHead(ctx);
  const std::int64_t mode = RequireId(ctx, "flag");
  // The field goes into the answer as code.
  const std::string field = ctx.Param("field");
  // The anchors make the whole text match: "myform.d_productid" passes, while an empty name or
  // "a;b" is refused. This precedes both steps, as the first passes the name on to the second.
  if (Regex(R"(\A[A-Za-z0-9_.]+\z)").FindAll(field).empty()) Refuse();
  if (ctx.AdminAction != "select") {
    return write_list(ctx, {mode, MakeUrl(module_url, {{"flag", mode}, {"field", field}})});
  }
  // Mode 1 drops spaces, so "3, 5" arrives as "3,5"; other modes pass the text unchanged.
  ctx.Write("<script>\r\nopener.document.{}.value=\"{}\";\r\nself.close();\r\n</script>", field,
            InScript(RemoveCharacters(ctx.Param("selectdel"), mode == 1 ? " " : "")));
}

}  // namespace

void AdminSelectProduct(RequestContext& ctx) {
  RunPicker(ctx, "?m=admin_selectproduct", AdminSelectProductList);
}

void AdminSelectClass(RequestContext& ctx) {
  RunPicker(ctx, "?m=admin_selectclass", AdminSelectClassList);
}

}  // namespace kestrune
