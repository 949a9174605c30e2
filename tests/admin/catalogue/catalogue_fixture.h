/*
 * Gives the catalogue tests three product classes and short ways to post product forms and read
 * back what was stored. ProductForm() completes a test's fields with usual values, and Save()
 * posts the result as a new product. The readers go to the database rather than to a page, so a
 * test can compare the stored state with the answer it got.
 */
#pragma once

#include <algorithm>

#include "support/test_shop.h"

namespace kestrune {

class CatalogueTest : public ShopTest {
 protected:
  // What the product form posts at the least, changed by `changes`.
  UrlParameters ProductForm(UrlParameters changes = {}) const {
    const UrlParameters usual = {{"d_name", "茶"},    {"d_classid", leaf},  {"d_entityflag", 1},
                                 {"d_stock", 10},     {"d_seriesflag", 0},  {"d_weight", 1},
                                 {"d_webprice", 300}, {"d_displayflag", 1}, {"d_colcount", 0}};
    // A usual value is added only if the test doesn't send that name at all. An empty value
    // therefore replaces the usual one, and a name sent twice stays twice.
    for (const auto& field : usual) {
      const auto same_name = [&](const auto& change) { return change.first == field.first; };
      if (std::ranges::none_of(changes, same_name)) changes.push_back(field);
    }
    return changes;
  }

  Answer Save(const UrlParameters& changes = {}) {
    return admin.Post("?m=admin_productadd&action=save", ProductForm(changes));
  }
  Answer Products(const std::string& query, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_product&" + query, form);
  }
  DbRow Product(std::int64_t id) { return shop.Row("Kestrune_Product", id); }

  // The product's d_col1 to d_col30: each value in brackets, or "-" where there is none.
  std::string AttributeValues(std::int64_t id) {
    const DbRow product = Product(id);
    std::string values;
    for (int n = 1; n <= 30; ++n) {
      const std::string column = "d_col" + std::to_string(n);
      values += product.IsNull(column) ? "-" : "[" + product.Text(column) + "]";
    }
    return values;
  }

  // One column of all products, oldest first.
  std::vector<std::string> OfProducts(SqlName column) {
    return shop.Column(Sql("select ? from Kestrune_Product order by d_id", column));
  }

  // The order matters: leaf needs the id of top. The tests also write these ids as the literals 1,
  // 2 and 3.
  const std::int64_t top = shop.AddProductClass("饮品");
  const std::int64_t leaf = shop.AddProductClass("绿茶", top);
  const std::int64_t other_leaf = shop.AddProductClass("茶具");
};

}  // namespace kestrune
