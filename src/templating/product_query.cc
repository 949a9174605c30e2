#include "templating/product_query.h"

#include <limits>

#include "platform/text.h"
#include "templating/product_attributes.h"

namespace kestrune {
namespace {

// A product's own discount for the level goes before the level's general one.
SqlText Discount(const RequestContext& ctx) {
  return Sql("coalesce(d.d_discount, ?)", ctx.VisitorDiscount);
}

// Rounded to whole units, or a price equal to a bound could fall on either side of it.
SqlText TruePrice(const RequestContext& ctx) {
  return Sql("round(p.d_webprice * ? / 10)", Discount(ctx));
}

// A bound too large for Money lies beyond every price.
Money PriceBound(const std::string& number) {
  constexpr Money kHighest = Money::FromUnits(std::numeric_limits<std::int64_t>::max());
  return Money::Parse(number).value_or(number.starts_with('-') ? -kHighest : kHighest);
}

// Check boxes match whole items of the stored list, and one of the ticked items is enough.
SqlText AttributeCondition(const DbRow& attribute, const std::string& value) {
  const SqlName column = SqlName("p.d_col").Numbered(attribute.Int("d_order"));
  if (attribute.Int("d_typeflag") != kCheckBoxesAttribute) {
    return Sql("? like ?", column, Containing(value));
  }
  SqlText any = Sql("1 = 0");
  for (const std::string& item : Split(value, ", ")) {
    any.Append(" or ?", HasListItem(column, ",", Trim(item)));
  }
  return any;
}

SqlText ProductOrder(const RequestContext& ctx, std::string_view code) {
  return OrderByCode(code, "p.d_id",
                     {TruePrice(ctx), Sql("p.d_saleaccount"), Sql("p.d_salequantity"),
                      Sql("p.d_clicktimes"), Sql("p.d_dayclicktimes"), Sql("p.d_weekclicktimes"),
                      Sql("p.d_monthclicktimes"), Sql("p.d_commentnum")});
}

}  // namespace

SqlText PricedProductColumns(const RequestContext& ctx) {
  return Sql(
      "p.*, c.d_name as d_classname, ? as d_discount, (select m.d_name from Kestrune_Manufacturer m"
      " where m.d_id = p.d_manufacturerid) as d_manufacturername",
      Discount(ctx));
}

SqlText PricedProductTables(const RequestContext& ctx) {
  return Sql(
      "Kestrune_Product p join Kestrune_ProductClass c on c.d_id = p.d_classid"
      " left join Kestrune_ProductDiscount d on d.d_productid = p.d_id and d.d_levelid = ?",
      ctx.VisitorLevelId);
}

std::optional<DbRow> FindPricedProduct(RequestContext& ctx, std::int64_t id) {
  return ctx.db().First("select ? from ? where p.d_id = ?", PricedProductColumns(ctx),
                        PricedProductTables(ctx), id);
}

Money MemberPrice(const DbRow& product) {
  return product.Amount("d_webprice").Scaled(product.Real("d_discount"), 10);
}

std::string GetProductClassName(Database& db, std::int64_t class_id) {
  return db.Scalar("select d_name from Kestrune_ProductClass where d_id = ?", class_id).ToText();
}

PagedQuery SaleableProducts(const RequestContext& ctx) {
  return {.select = PricedProductColumns(ctx),
          .from = Sql("? where p.d_propertyflag <> 2 and p.d_checkflag = 1 and p.d_displayflag = 1"
                      " and (p.d_stockflag = 1 or (p.d_stockflag = 0 and p.d_stock > 0))",
                      PricedProductTables(ctx)),
          .order = Sql("p.d_id desc")};
}

FilteredQuery SelectProducts(RequestContext& ctx, const std::optional<DbRow>& product_class,
                             const FilterSource& source) {
  FilteredQuery list = {SaleableProducts(ctx), {}};
  list.query.order = ProductOrder(ctx, TextFilter(source("order")));

  const std::string name = TextFilter(source("name"));
  const std::string lowest = NumberFilter(source("fromprice"));
  const std::string limit = NumberFilter(source("endprice"));
  list.Filter("name", name, Sql("p.d_name like ?", Containing(name)));
  list.Filter("fromprice", lowest, Sql("? >= ?", TruePrice(ctx), PriceBound(lowest)));
  list.Filter("endprice", limit, Sql("? < ?", TruePrice(ctx), PriceBound(limit)));
  list.FilterFlag(source, "recommend", "p.d_recommendflag");
  list.FilterFlag(source, "hot", "p.d_hotflag");
  list.FilterFlag(source, "promotion", "p.d_promotionflag");
  list.FilterClass(product_class, "Kestrune_ProductClass");
  if (!product_class) return list;

  for (const DbRow& attribute : SearchableAttributes(ctx.db(), product_class->id())) {
    const std::string field = "col" + attribute.Text("d_order");
    const std::string value = TextFilter(source(field));
    list.Filter(field, value, AttributeCondition(attribute, value));
  }
  return list;
}

}  // namespace kestrune
