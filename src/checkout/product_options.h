// What a buyer chooses about a product before it goes into the cart.
//
// An attribute column whose value holds a comma is a list of options. A choice is stored as the
// product's id, "D", and one index per such column joined by "E": "12D1E0". A bundle has no choice
// of its own but one per member that offers any, joined by "C".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"

namespace kestrune {

struct ChoosableColumn {
  int number;  // 3 for d_col3
  std::vector<std::string> options;
};

std::vector<ChoosableColumn> GetChoosableColumns(const DbRow& product);
bool HasChoosableColumns(const DbRow& product);

// What the class calls the attribute; empty when it has none of that number.
std::string GetAttributeLabel(Database& db, std::int64_t class_id, int number);

// The products that need a choice before `product` is bought: itself, a bundle's members, or none.
DbRecordset FindProductsToChoose(Database& db, const DbRow& product);

// The second field of a cart entry.
enum CartProductKind { kPlainProduct = 0, kProductWithOptions = 1, kBundleWithOptions = 2 };

CartProductKind GetCartProductKind(const DbRow& product, const DbRecordset& products_to_choose);

// The stored form of the posted indexes "1, 0". Nothing unless they fit the product's columns.
std::optional<std::string> CheckOptionChoice(const DbRow& product, std::string_view posted);

// Stored choices in words: "Shirt(Colour:blue,Size:L)". Empty unless `attach` is exactly one valid
// choice for each of the products, so nobody can order one product under another's description.
std::string GetCartOptionText(Database& db, const DbRecordset& products_to_choose,
                              std::string_view attach);

}  // namespace kestrune
