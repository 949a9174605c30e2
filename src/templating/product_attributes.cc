#include "templating/product_attributes.h"

#include <set>

#include "platform/text.h"

namespace kestrune {

std::string AttributeLabel(const DbRow& attribute) {
  const std::string name = attribute.Text("d_name");
  return attribute.Int("d_typeflag") == kTextAttribute ? name : name.substr(0, name.find(':'));
}

std::vector<std::string> AttributeOptions(const DbRow& attribute) {
  const std::vector<std::string> parts = Split(attribute.Text("d_name"), ":");
  return Split(parts.size() > 1 ? parts[1] : "", ",");
}

DbRecordset SearchableAttributes(Database& db, std::int64_t class_id) {
  return db.Query(
      "select * from Kestrune_ProductClassSub where d_classid = ? and d_searchflag = 1"
      " and d_order between 1 and ? order by d_order, d_id",
      class_id, kMostAttributes);
}

ProductAttributes::ProductAttributes(Database& db, const DbRecordset& products) {
  std::set<std::int64_t> classes;
  for (const DbRow& product : products) classes.insert(product.Int("d_classid"));
  if (classes.empty()) return;
  definitions_ = db.Query(
      "select d_classid, d_name, d_typeflag from Kestrune_ProductClassSub where d_classid in ?"
      " order by d_order, d_id",
      IdList(classes.begin(), classes.end()));
}

std::vector<ProductAttributes::Attribute> ProductAttributes::Of(const DbRow& product) const {
  const std::int64_t class_id = product.Int("d_classid");
  std::vector<Attribute> attributes;
  for (const DbRow& definition : definitions_) {
    if (definition.Int("d_classid") != class_id) continue;
    const std::string number = std::to_string(attributes.size() + 1);
    attributes.push_back({number, definition, product["d_col" + number]});
    if (std::ssize(attributes) == kMostAttributes) break;
  }
  return attributes;
}

}  // namespace kestrune
