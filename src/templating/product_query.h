// How the storefront reads products: always with their class and at the visitor's price.
//
// A priced product is a row of Kestrune_Product with three more columns: d_classname,
// d_manufacturername (null when there is none) and d_discount, in tenths of the web price. A
// product whose class is gone is never found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "templating/item_filter.h"

namespace kestrune {

// The pieces of "select ? from ?" for priced products. Further joins and a "where" may follow; the
// product is "p" and its class "c".
SqlText PricedProductColumns(const RequestContext& ctx);
SqlText PricedProductTables(const RequestContext& ctx);

// The priced product, whether it is on sale or not.
std::optional<DbRow> FindPricedProduct(RequestContext& ctx, std::int64_t id);

// What the visitor pays for a priced product, before rounding to the shop's price precision.
Money MemberPrice(const DbRow& product);

// Empty when there is no such class.
std::string GetProductClassName(Database& db, std::int64_t class_id);

// The priced products that lists may show, newest first: approved, displayed, no mere gifts, and in
// stock unless they are listed regardless. " and ..." may be appended to `from`.
PagedQuery SaleableProducts(const RequestContext& ctx);

// The same, narrowed by name, fromprice, endprice, recommend, hot and promotion and sorted by
// order. With a class it is narrowed to that subtree, and by col1 to col30 for its searchable
// attributes.
FilteredQuery SelectProducts(RequestContext& ctx, const std::optional<DbRow>& product_class,
                             const FilterSource& source);

}  // namespace kestrune
