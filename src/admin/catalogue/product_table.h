// What the product pages know of Kestrune_Product.
#pragma once

#include <string_view>

#include "admin/common/class_choice.h"
#include "platform/url.h"

namespace kestrune {

inline constexpr SqlName kProductTable = "Kestrune_Product";
inline constexpr char kProductListUrl[] = "?m=admin_product";

// The stock of card goods is the number of their unsold cards, and nothing else may set it.
inline bool IsCardProduct(const DbRow& product) { return !product.Flag("d_entityflag"); }

// Only a class without subclasses takes products.
inline Html BuildLeafClassOptions(Database& db, std::string_view selected = "") {
  return BuildFilingOptions(db, kProductClassTree, Sql("d_child > 0"), selected);
}

inline std::string ProductEditUrl(std::int64_t id, std::int64_t class_id) {
  return MakeUrl(kProductListUrl, {{"action", "edit"}, {"id", id}, {"classid", class_id}});
}

inline std::string ProductPreviewUrl(std::int64_t id) {
  return MakeUrl("./?t=productdetail", {{"productid", id}});
}

}  // namespace kestrune
