/*
 * Fills the page of one product and renders the block of products related to it. The page function
 * loads the product once and hands the row to helpers that write into the shared ctx.values and
 * ctx.flags, so a later helper can replace what an earlier one set. The block takes its product
 * from its own `id` parameter, not from the page.
 */
#include "storefront/product_detail.h"

#include "storefront/item_keywords.h"
#include "templating/product_query.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

void SetClassValues(RequestContext& ctx, const DbRow& product) {
  const DbRow own = OrRefuse(ctx.db().First(
      "select c.d_pid, c.d_manufacturer, parent.d_name as d_parentname from Kestrune_ProductClass c"
      " left join Kestrune_ProductClass parent on parent.d_id = c.d_pid where c.d_id = ?",
      product.Int("d_classid")));
  // A d_pid of 0 marks a class without a parent. Any other d_pid needs its row: a null
  // d_parentname means that the left join found none.
  const bool has_parent = own.Int("d_pid") != 0;
  if (has_parent && own.IsNull("d_parentname")) Refuse();
  ctx.values.Set("pid", has_parent ? own.Text("d_pid") : "");
  ctx.values.Set("pname", own.Text("d_parentname"));

  // A class may have its own word for the maker: books have publishers.
  std::string caption = own.Text("d_manufacturer");
  if (caption.empty()) caption = "厂商";
  ctx.values.Set("mlabel", caption);
  // Replaces the value only where the product names no maker: the default caption gives "无厂商".
  if (product.IsNull("d_manufacturername")) ctx.values.Set("manufacturer", "无" + caption);
}

void SetAttributes(RequestContext& ctx, const DbRow& product) {
  const ProductAttributes of_class(ctx.db(), {product});
  const std::vector<ProductAttributes::Attribute> attributes = of_class.Of(product);
  // Goes through every slot, so a class with two attributes still sets col3 and up, to false and
  // empty.
  for (std::int64_t i = 0; i < kMostAttributes; ++i) {
    const std::string key = "col" + std::to_string(i + 1);
    const bool exists = i < std::ssize(attributes);
    ctx.flags.Set(key, exists);
    ctx.values.Set(key, exists ? attributes[i].value : Value(""));
    ctx.values.Set(key + "name", exists ? AttributeLabel(attributes[i].definition) : "");
  }
}

}  // namespace

void PageProductDetail(RequestContext& ctx) {
  const DbRow product = OrRefuse(FindPricedProduct(ctx, kProductItems.RequestedId(ctx)));
  SetProductPage(ctx, product);
  SetClassValues(ctx, product);
  SetAttributes(ctx, product);
  SetItemMetaValues(ctx, kProductItems, product);
  // Comes last, so a product refused for its class above is not counted.
  CountProductHit(ctx, product.id());
}

void BlockProductRelative(Block& block) {
  PagedQuery others = SaleableProducts(block.ctx);
  // The product shares its keywords with itself and would otherwise be listed.
  others.from.Append(" and p.d_id <> ?", block.PositiveParam("id"));
  block.RenderRows(FindRelatedItems(block, kProductItems, others),
                   [&](const DbRow& product, Row& row) { SetProductRow(block.ctx, product, row); });
}

}  // namespace kestrune
