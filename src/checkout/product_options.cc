/*
 * Turns a product's comma-separated attribute columns into choices, checks posted ones and words
 * stored ones. GetChoosableColumns decides which columns count, and both directions go through
 * ReadIndexes and StoredChoice, so what CheckOptionChoice accepts is what DescribeChoice can read
 * back. FindProductsToChoose fixes the order of the products, and GetCartOptionText pairs stored
 * choices with them by position.
 */
#include "checkout/product_options.h"

#include <fmt/format.h>

#include <limits>

#include "core/schema.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/product_attributes.h"

namespace kestrune {
namespace {

using Indexes = std::vector<std::size_t>;

// Nothing unless there is one index per column and each names an option.
std::optional<Indexes> ReadIndexes(const std::vector<ChoosableColumn>& columns,
                                   const std::vector<std::string>& texts) {
  if (columns.empty() || texts.size() != columns.size()) return std::nullopt;
  Indexes indexes;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Text that is no number becomes -1 and fails the same range test as an index past the last
    // option.
    const std::int64_t index = ParseInteger(texts[i]).value_or(-1);
    if (index < 0 || index >= std::ssize(columns[i].options)) return std::nullopt;
    indexes.push_back(index);
  }
  return indexes;
}

std::string StoredChoice(const DbRow& product, const Indexes& indexes) {
  return fmt::format("{}D{}", product.id(), fmt::join(indexes, "E"));
}

// Writes the parsed indexes out again and compares the result with the input. This refuses a
// choice that carries another product's id, and a loose spelling such as "12D1.5E0", which parses
// to 1 and 0 but is written back as "12D1E0".
std::optional<std::string> DescribeChoice(Database& db, const DbRow& product,
                                          const std::string& choice) {
  const std::vector<ChoosableColumn> columns = GetChoosableColumns(product);
  const std::optional<Indexes> indexes = ReadIndexes(columns, Split(AfterLast(choice, 'D'), "E"));
  if (!indexes || choice != StoredChoice(product, *indexes)) return std::nullopt;
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    chosen.push_back(GetAttributeLabel(db, product.Int("d_classid"), columns[i].number) + ":" +
                     columns[i].options[(*indexes)[i]]);
  }
  return product.Text("d_name") + "(" + Join(chosen, ",") + ")";
}

}  // namespace

std::vector<ChoosableColumn> GetChoosableColumns(const DbRow& product) {
  std::vector<ChoosableColumn> columns;
  for (int number = 1; number <= kProductAttributeCount; ++number) {
    const std::string value = product.Text("d_col" + std::to_string(number));
    // The number is kept beside the options because plain columns are skipped: with "Cotton" in
    // d_col1 and "S,M" in d_col3, position 0 holds number 3.
    if (Contains(value, ",")) columns.push_back({number, Split(value, ",")});
  }
  return columns;
}

bool HasChoosableColumns(const DbRow& product) { return !GetChoosableColumns(product).empty(); }

std::string GetAttributeLabel(Database& db, std::int64_t class_id, int number) {
  const std::optional<DbRow> attribute = db.First(
      "select * from Kestrune_ProductClassSub where d_classid = ? and d_order = ?"
      " order by d_id limit 1",
      class_id, number);
  return attribute ? AttributeLabel(*attribute) : "";
}

// The order by d_id is part of the stored format, since the parts of a bundle's choice carry
// meaning by position.
DbRecordset FindProductsToChoose(Database& db, const DbRow& product) {
  DbRecordset products = {product};
  if (product.Flag("d_seriesflag")) {
    products = db.Query(
        "select * from Kestrune_Product where d_id in"
        " (select d_productid from Kestrune_ProductSeries where d_seriesid = ?) order by d_id",
        product.id());
  }
  std::erase_if(products, [](const DbRow& row) { return !HasChoosableColumns(row); });
  return products;
}

// A bundle none of whose members offers options counts as a plain product.
CartProductKind GetCartProductKind(const DbRow& product, const DbRecordset& products_to_choose) {
  if (products_to_choose.empty()) return kPlainProduct;
  return product.Flag("d_seriesflag") ? kBundleWithOptions : kProductWithOptions;
}

std::optional<std::string> CheckOptionChoice(const DbRow& product, std::string_view posted) {
  // A posted index is made whole and positive: "-2" and "1.5" both choose option 2.
  std::vector<std::string> texts;
  for (const std::string& text : Split(posted, ",")) {
    const std::optional<std::int64_t> index = ParseInteger(text);
    // The bounds come before the negation below, which would overflow for the smallest 64-bit
    // value. Whether the index names an option is left to ReadIndexes.
    if (!index || *index < std::numeric_limits<std::int32_t>::min() ||
        *index > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    texts.push_back(std::to_string(*index < 0 ? -*index : *index));
  }
  const std::optional<Indexes> indexes = ReadIndexes(GetChoosableColumns(product), texts);
  if (!indexes) return std::nullopt;
  return StoredChoice(product, *indexes);
}

std::string GetCartOptionText(Database& db, const DbRecordset& products_to_choose,
                              std::string_view attach) {
  const std::vector<std::string> choices = Split(attach, "C");
  if (choices.size() != products_to_choose.size()) return {};
  std::vector<std::string> descriptions;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    std::optional<std::string> text = DescribeChoice(db, products_to_choose[i], choices[i]);
    // One bad part voids the whole text, so a bundle is not described in part.
    if (!text) return {};
    descriptions.push_back(std::move(*text));
  }
  return Join(descriptions, ";");
}

}  // namespace kestrune
