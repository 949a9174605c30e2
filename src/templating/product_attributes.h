// The extra attributes that a product class gives its products: rows of Kestrune_ProductClassSub.
// The value of a class's n-th attribute is the product's column d_col<n>.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/database.h"

namespace kestrune {

inline constexpr std::int64_t kMostAttributes = 30;

// d_typeflag. The name of the last two kinds is "label:option,option".
enum AttributeType : std::int64_t {
  kTextAttribute = 0,
  kDropDownAttribute = 1,
  kCheckBoxesAttribute = 2,
};

std::string AttributeLabel(const DbRow& attribute);
std::vector<std::string> AttributeOptions(const DbRow& attribute);

// The attributes that the class offers as filters, in their order.
DbRecordset SearchableAttributes(Database& db, std::int64_t class_id);

// The attributes of several products, read in one query.
class ProductAttributes {
 public:
  struct Attribute {
    std::string number;  // "1" for the class's first
    const DbRow& definition;
    Value value;  // null when the product has none
  };

  ProductAttributes(Database& db, const DbRecordset& products);

  // Valid while this object lives.
  std::vector<Attribute> Of(const DbRow& product) const;

 private:
  DbRecordset definitions_;
};

}  // namespace kestrune
