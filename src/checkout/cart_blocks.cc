/*
 * Fills template blocks with the visitor's cart and with the choices a product offers. The cart
 * blocks go through ReadCart, so they show what the same request has just written. The product
 * blocks start from the product named by the id parameter and render nothing if it does not exist.
 */
#include "checkout/cart_blocks.h"

#include <algorithm>
#include <span>

#include "checkout/cart.h"
#include "core/formats.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

// Column d_name becomes the template value p_name, and likewise for the others in the list. The
// choices appear in words as p_attach; in their stored form they are part of p_idstr, the key by
// which DeleteCartEntry finds the line.
void SetCartRowValues(const RequestContext& ctx, const CartRow& line, Dictionary& values) {
  const DbRow& product = line.product;
  for (const std::string name : {"id", "name", "code", "summary", "weight", "unit", "wbnum",
                                 "stock", "wbgived", "discount"}) {
    values.Set("p_" + name, product["d_" + name]);
  }
  values.Set("p_type", line.kind);
  values.Set("p_attach", line.option_text);
  values.Set("p_num", line.quantity);
  values.Set("p_wbflag", line.payment());
  values.Set("p_idstr", line.key());
  values.Set("p_thumb", ProductPicture(ctx, product, "d_thumbpiclink"));
  values.Set("p_marketprice", FormatPrice(ctx, product.Amount("d_marketprice")));
  values.Set("p_webprice", FormatPrice(ctx, product.Amount("d_webprice")));
  // NewCartRow has already rounded this price for the visitor, so it is only formatted, while the
  // two prices above come straight from the product.
  values.Set("p_trueprice", FormatAmount(line.price));
}

// All lists of a product share one name, so the browser posts their indexes in column order.
Html OptionList(const DbRow& product, const ChoosableColumn& column) {
  // What is posted is the position of an option, not its text: for product 12 with Red and Blue,
  // the list is named prop12 and sends 0 or 1.
  Html list = Markup("<select class='PG_PropOption' name='prop{}' size=1>", product.id());
  for (std::size_t index = 0; index < column.options.size(); ++index) {
    list.Append("<option value='{}'>{}</option>", index, Trim(column.options[index]));
  }
  return list.Append("</select>");
}

std::optional<DbRow> NamedProduct(Block& block) {
  return block.ctx.db().Find("Kestrune_Product", block.PositiveParam("id"));
}

}  // namespace

void BlockCartList(Block& block) {
  const CartRows rows = ReadCart(block.ctx);
  const std::int64_t all = std::ssize(rows);
  // Without the num parameter the whole cart is shown. The minimum keeps the span within the rows:
  // with 5 rows, num 3 shows 3 and num 10 shows 5. The template gets this shown count as
  // p_cartnum.
  const std::int64_t shown = std::min(block.PositiveParam("num", all), all);
  block.RenderRows(std::span(rows).first(shown), [&](const CartRow& line, Row& row) {
    row.flags.Set("wb", line.payment());
    row.values.Set("p_row", row.number);
    row.values.Set("p_cartnum", shown);
    SetCartRowValues(block.ctx, line, row.values);
  });
}

void BlockCartStat(Block& block) {
  const CartRows rows = ReadCart(block.ctx);
  const CartTotals totals = SumCart(block.ctx, rows);
  Row row = block.NewRow();
  // Counts lines, not units, so three pieces of one product in one line make 1.
  row.values.Set("cart_num", rows.size());
  row.values.Set("cart_trueprice", FormatAmount(totals.goods));
  row.values.Set("cart_webprice", FormatAmount(totals.web_price));
  row.values.Set("cart_wbnum", totals.points);
  block.Render(row);
}

void BlockProductGroup(Block& block) {
  const std::optional<DbRow> product = NamedProduct(block);
  if (!product) return;
  block.RenderRows(GetChoosableColumns(*product), [&](const ChoosableColumn& column, Row& row) {
    row.values.Set("pg_row", row.number);
    row.values.Set("pg_propname",
                   GetAttributeLabel(block.ctx.db(), product->Int("d_classid"), column.number));
    row.values.Set("pg_propoption", OptionList(*product, column));
  });
}

void BlockProductSeries(Block& block) {
  const std::optional<DbRow> bundle = NamedProduct(block);
  if (!bundle || !bundle->Flag("d_seriesflag")) return;
  // ApplyChoices uses the same product lookup, so the products offered here are those against
  // which the cart checks the choices.
  block.RenderRows(
      FindProductsToChoose(block.ctx.db(), *bundle), [&](const DbRow& member, Row& row) {
        for (const std::string name : {"id", "code", "name", "classid", "summary"}) {
          row.values.Set("ps_" + name, member["d_" + name]);
        }
        row.values.Set("ps_row", row.number);
        row.values.Set("ps_thumb", ProductPicture(block.ctx, member, "d_thumbpiclink"));
        row.values.Set("ps_bigpic", ProductPicture(block.ctx, member, "d_bigpiclink"));
        // Leads to the cartadd page for this one member, by its own id and not the bundle's.
        row.values.Set("ps_addcart", MakeUrl("?t=cartadd", {{"productid", member.id()}}));
      });
}

}  // namespace kestrune
