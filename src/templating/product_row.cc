/*
 * Fills the dictionaries that templates read with one product's labels and flags, either for a
 * page about that product or for a row of a list. SetProductPage and SetProductRow share SetValues
 * and SetFlags and differ in the label prefix and in the dictionaries they write, the request's
 * own or the row's. SetAttributeValues adds the p_col labels from attributes that the caller
 * loaded beforehand. ProductPicture reads gt_path from the request's values, so LoadTemplatePage
 * has to run first.
 */
#include "templating/product_row.h"

#include <utility>

#include "core/formats.h"
#include "templating/product_query.h"

namespace kestrune {
namespace {

using KeyAndColumn = std::pair<const char*, const char*>;

// Columns that are copied as stored. A column that needs a price format, a fallback address or
// line handling is set by hand in SetValues.
constexpr KeyAndColumn kStoredValues[] = {
    {"id", "d_id"},
    {"code", "d_code"},
    {"name", "d_name"},
    {"cid", "d_classid"},
    {"cname", "d_classname"},
    {"manufacturer", "d_manufacturername"},
    {"clicks", "d_clicktimes"},
    {"dclicks", "d_dayclicktimes"},
    {"wclicks", "d_weekclicktimes"},
    {"mclicks", "d_monthclicktimes"},
    {"addtime", "d_addtime"},
    {"weight", "d_weight"},
    {"unit", "d_unit"},
    {"wbnum", "d_wbnum"},
    {"wbgived", "d_wbgived"},
    {"stars", "d_stars"},
    {"stock", "d_stock"},
    {"adduser", "d_adduser"},
    {"editor", "d_editor"},
    {"discount", "d_discount"},
    {"salequantity", "d_salequantity"},
    {"commentnum", "d_commentnum"},
};

// These keys take no prefix, unlike the labels: a list row tests hot, not p_hot.
constexpr KeyAndColumn kMarks[] = {
    {"entity", "d_entityflag"},       {"hot", "d_hotflag"},       {"recommend", "d_recommendflag"},
    {"promotion", "d_promotionflag"}, {"series", "d_seriesflag"},
};

void SetValues(const RequestContext& ctx, const DbRow& product, const std::string& prefix,
               Dictionary& values) {
  for (const auto& [key, column] : kStoredValues) values.Set(prefix + key, product[column]);
  const std::string id = product.Text("d_id");
  values.Set(prefix + "addcart", "?t=cartadd&productid=" + id);
  values.Set(prefix + "addfavo", "?t=memberfavoadd&productid=" + id);
  values.Set(prefix + "commentlist", "?t=productcommentlist&productid=" + id);
  values.Set(prefix + "thumb", ProductPicture(ctx, product, "d_thumbpiclink"));
  values.Set(prefix + "bigpic", ProductPicture(ctx, product, "d_bigpiclink"));
  values.SetLines(prefix + "summary", product.Text("d_summary"));
  values.Set(prefix + "content", product.StoredHtml("d_content"));
  values.Set(prefix + "webprice", FormatPrice(ctx, product.Amount("d_webprice")));
  // MemberPrice gets no context, so the price has to be derivable from the row alone.
  values.Set(prefix + "trueprice", FormatPrice(ctx, MemberPrice(product)));
  values.Set(prefix + "saleaccount", product.Amount("d_saleaccount"));
}

void SetFlags(const RequestContext& ctx, const DbRow& product, Dictionary& flags) {
  for (const auto& [key, column] : kMarks) flags.Set(key, product.Flag(column));
  // Set as the stored value, not as a yes or no, so a condition can list the values it accepts, as
  // in is(property:1,2).
  flags.Set("property", product["d_propertyflag"]);
  flags.Set("new", IsNew(ctx, product));
  flags.Set("thumb", !product.Text("d_thumbpiclink").empty());
  flags.Set("bigpic", !product.Text("d_bigpiclink").empty());
}

}  // namespace

std::string ProductPicture(const RequestContext& ctx, const DbRow& product,
                           std::string_view column) {
  const std::string address = product.Text(column);
  // gt_path ends in a slash: with the folder "blue" the result is template/blue/files/nopic.gif.
  return address.empty() ? ctx.values.Get("gt_path").ToText() + "nopic.gif" : address;
}

void SetProductPage(RequestContext& ctx, const DbRow& product) {
  SetValues(ctx, product, "", ctx.values);
  ctx.values.Set("curl", "?t=productlist&classid=" + product.Text("d_classid"));
  SetFlags(ctx, product, ctx.flags);
  // The key is stars on a page but star in a row, so a condition cannot be moved between the two
  // unchanged.
  ctx.flags.Set("stars", product["d_stars"]);
  ctx.flags.Set("wbflag", product.Flag("d_wbflag"));
}

void SetProductRow(const RequestContext& ctx, const DbRow& product, Row& row) {
  SetValues(ctx, product, "p_", row.values);
  row.values.Set("p_row", row.number);
  row.values.Set("p_detailurl", "?t=productdetail&productid=" + product.Text("d_id"));
  SetFlags(ctx, product, row.flags);
  row.flags.Set("star", product["d_stars"]);
  // A row also needs the site's own d_wbflag setting, where a product page looks at the product
  // alone.
  row.flags.Set("wbflag", ctx.config().Int("d_wbflag") != 0 && product.Flag("d_wbflag"));
}

void SetAttributeValues(const ProductAttributes& attributes, const DbRow& product,
                        AttributeNames names, Row& row) {
  for (const auto& [number, definition, value] : attributes.Of(product)) {
    // Attribute number 3 with the value red gives p_col3 = ",red,". Without a value p_col3 is
    // null, but p_col3name is set all the same.
    row.values.Set("p_col" + number, value.is_null() ? Value() : "," + value.ToText() + ",");
    row.values.Set("p_col" + number + "name", names == AttributeNames::kLabels
                                                  ? AttributeLabel(definition)
                                                  : definition.Text("d_name"));
  }
}

}  // namespace kestrune
