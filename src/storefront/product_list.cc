/*
 * Prepares the pages for browsing and searching products and renders the rows of the list. The
 * list page builds a filtered query and loads one page of it; the block then renders ctx.PageRows
 * and runs no product query of its own, so the page has to be loaded first. The filters are echoed
 * into ctx.values for the template.
 */
#include "storefront/product_list.h"

#include "storefront/class_page.h"
#include "templating/list_paging.h"
#include "templating/product_query.h"
#include "templating/product_row.h"

namespace kestrune {

void PageProductList(RequestContext& ctx) {
  const FilteredQuery list =
      SelectProducts(ctx, LoadRequestedClass(ctx, kProductItems), RequestFilters(ctx));
  LoadListPage(ctx, "productlist", 18, ListLinkBase(ctx, list.filters), list.query);

  ctx.values.Set("keyword", TextFilter(ctx.Param("name")));
  EchoFilters(ctx, TextFilter, {"order", "fromprice", "endprice", "recommend", "hot", "promotion"});
  // The blanks have to come first: the loop after this one overwrites just the columns that
  // list.filters names, and Filter records no empty value.
  for (std::int64_t n = 1; n <= kMostAttributes; ++n) ctx.values.Set("col" + std::to_string(n), "");
  for (const auto& [name, value] : list.filters) {
    if (name.starts_with("col")) ctx.values.Set(name, value);
  }
}

void BlockProductList(Block& block) {
  RequestContext& ctx = block.ctx;
  // Built once from all rows of the page and shared by them.
  const ProductAttributes attributes(ctx.db(), ctx.PageRows);
  block.RenderRows(ctx.PageRows, [&](const DbRow& product, Row& row) {
    SetProductRow(ctx, product, row);
    SetAttributeValues(attributes, product, AttributeNames::kAsStored, row);
    row.flags.Set("rows", NumberListRow(ctx, "p_", row));
  });
}

void PageProductSub(RequestContext& ctx) {
  // Called for its effect on the request; the class it returns is not used.
  LoadRequestedClass(ctx, kProductItems);
  ctx.values.Set("keyword", TextFilter(ctx.Param("name")));
  EchoFilters(ctx, NumberFilter, {"fromprice", "endprice", "order", "move"});
  EchoFilters(ctx, FlagFilter, {"recommend", "hot", "promotion"});
  for (std::int64_t n = 1; n <= kMostAttributes; ++n) {
    EchoFilters(ctx, TextFilter, {"col" + std::to_string(n)});
  }
}

void PageProductQueryAdv(RequestContext& ctx) {
  const std::string id = ctx.Param("classid");
  ctx.values.Set("id", IsNumeric(id) ? id : "0");
}

}  // namespace kestrune
