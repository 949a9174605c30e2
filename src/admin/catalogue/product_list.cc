#include "admin/catalogue/product_list.h"

#include "admin/catalogue/product_search.h"
#include "admin/catalogue/product_table.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_pager.h"
#include "core/formats.h"
#include "core/pagination.h"

namespace kestrune {
namespace {

std::string_view GetProductTypeName(std::int64_t property_flag) {
  constexpr std::string_view kNames[] = {"商品", "赠品", "赠品或商品"};
  return property_flag >= 1 && property_flag <= 3 ? kNames[property_flag - 1] : "获取名称错误";
}

bool ShowsLowStockOnly(RequestContext& ctx) { return ctx.Param("qstock") == "1"; }

PagedQuery FilteredProducts(RequestContext& ctx) {
  SqlText from = Sql("? where ?", kProductTable, ProductSearch(ctx).Condition());
  if (ShowsLowStockOnly(ctx)) from.Append(" and d_stock <= ?", ctx.config().Int("d_stockalertnum"));
  if (const auto approved = ReadFlagFilter(ctx, "qcheckstate")) {
    from.Append(" and d_checkflag = ?", *approved);
  }
  return {.select = Sql("d_id, d_code, d_name, d_classid, d_propertyflag, d_entityflag,"
                        " d_displayflag, d_hotflag, d_promotionflag, d_recommendflag, d_checkflag,"
                        " d_stock"),
          .from = from,
          .order = Sql("d_id desc")};
}

Html StockLink(const DbRow& product) {
  if (IsCardProduct(product)) {
    return LinkTo(MakeUrl("?m=admin_productvirtual", {{"productid", product.id()}}), "库存管理");
  }
  const std::string url = MakeUrl(kProductListUrl, {{"action", "stockedit"}, {"id", product.id()}});
  return Markup("<a href='#' onclick=\"g_OpenWindow('{}','720','250');return false\">库存管理</a>",
                InHandler(url));
}

std::vector<Cell> ProductRow(const DbRow& product, std::int64_t alert_level) {
  Html marks;
  for (const char* flag : {"d_entityflag", "d_displayflag", "d_hotflag", "d_promotionflag",
                           "d_recommendflag", "d_checkflag"}) {
    marks.Append("{} ", FormatFlagMark(product.Flag(flag)));
  }
  const std::int64_t stock = product.Int("d_stock");
  const std::string edit_url = ProductEditUrl(product.id(), product.Int("d_classid"));
  return {product.id(),
          product.Text("d_code"),
          LeftAligned(LinkTo(edit_url, product.Text("d_name"))),
          GetProductTypeName(product.Int("d_propertyflag")),
          marks,
          stock <= alert_level ? Markup("<span class=red>{}</span>", stock) : Html(stock),
          Markup("{} | {} | {}", LinkTo(edit_url, "修改"),
                 OutsideLink(ProductPreviewUrl(product.id()), "预览"), StockLink(product)),
          SelectBox(product.id())};
}

Options BatchActions() {
  return {{"del", "删除"},
          {"delall", "全部删除"},
          {"setflag&flag=5", "通过审核"},
          {"setflag&flag=50", "取消通过"},
          {"checkall", "全部通过"},
          {"setflag&flag=1", "显示"},
          {"setflag&flag=10", "不显示"},
          {"setflag&flag=2", "设为热卖"},
          {"setflag&flag=20", "解除热卖"},
          {"setflag&flag=3", "设为特价"},
          {"setflag&flag=30", "解除特价"},
          {"setflag&flag=4", "设为推荐"},
          {"setflag&flag=40", "解除推荐"},
          {"movesome", "批量移动"},
          {"copysome", "批量复制"},
          {"recommendsome", "批量推荐到其他分类"}};
}

// In place of the console's checkAction: two of these actions need no ticked row.
void WriteBatchActionScript(RequestContext& ctx, std::string_view form_url) {
  ctx.Write(R"(<script>
function checkAction(action) {
  const onAll = {checkall: '确定要审核通过所有的未审核记录吗？', delall: '确定要删除所有记录吗？'}[action];
  if (!onAll && !document.querySelector('[name=selectdel]:checked')) {
    return alert('请选择至少一条记录再操作！');
  }
  if (!confirm(onAll ?? '提示：您确定要进行操作吗？')) return;
  document.delform.action = '{}' + action;
  document.delform.submit();
}
</script>)",
            InScript(form_url));
}

}  // namespace

std::string FilteredProductListUrl(RequestContext& ctx) {
  return MakeUrl(ProductSearch(ctx).AddTo(kProductListUrl),
                 {{"qcheckstate", ReadFlagFilter(ctx, "qcheckstate")},
                  {"qstock", ShowsLowStockOnly(ctx) ? "1" : ""}});
}

// A search always leads to the list. Posted back to the page's own action it would repeat that
// action, which may be "delall".
void AdminProductSearchBar(RequestContext& ctx) {
  const Html inputs = Markup("{} 是否审核：{}", ProductSearch(ctx).Inputs(),
                             BuildSelectBox("qcheckstate", {{1, "已审核"}, {0, "未审核"}},
                                            ReadFlagFilter(ctx, "qcheckstate"), "全部"));
  WriteLocationBar(ctx, "商品管理>>商品管理",
                   {{"所有列表", kProductListUrl},
                    {"移动分类商品", MakeUrl(kProductListUrl, {{"action", "moveall"}})}},
                   FilterForm(kProductListUrl, inputs));
}

void AdminProductList(RequestContext& ctx) {
  const std::string url = FilteredProductListUrl(ctx);
  const std::string form_url = MakeUrl(url, {{"action", ""}});
  const Pagination page(ctx, FilteredProducts(ctx), url + "&", AdminPageSize(ctx), 8);
  ListTable list({{"ID", "7%"},
                  {"商品编码", "9%"},
                  {"商品名称", "17%"},
                  {"商品特性", "9%"},
                  {"商品状态列表", "16%"},
                  {"库存", "9%"},
                  {"操作", "26%"},
                  {SelectAllBox(), "6%"}},
                 form_url);
  for (const DbRow& product : page.ResultSet) {
    list.AddRow(ProductRow(product, ctx.config().Int("d_stockalertnum")));
  }
  ctx.Write(list.Finish(page.ShowPage(), BatchActions()));
  WriteNoteBox(ctx, "提示：",
               {"以上列表中红色的√代表是，灰色的×代表否",
                "商品状态列表中依次代表：是否实体产品、是否显示、是否热卖、是否特价、是否推荐、是否"
                "审核的意思",
                "红色的数字代表已经库存报警的商品"});
  WriteBatchActionScript(ctx, form_url);
}

}  // namespace kestrune
