/*
 * Resolves column names to positions and reads values as numbers, with zero where there is none.
 */
#include "platform/db_recordset.h"

#include <stdexcept>

#include "platform/text.h"

namespace kestrune {

DbColumns::DbColumns(std::vector<std::string> names) : names_(std::move(names)) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    names_[i] = ToLower(names_[i]);
    // The keys are views into names_, so a name must be lowered before it is indexed. With
    // duplicates, emplace keeps the first.
    indexes_.emplace(names_[i], i);
  }
}

std::size_t DbColumns::IndexOf(std::string_view name) const {
  const auto found = indexes_.find(name);
  if (found == indexes_.end()) throw std::logic_error("no column " + std::string(name));
  return found->second;
}

std::int64_t DbRow::Int(std::string_view column) const {
  return (*this)[column].ToInteger().value_or(0);
}

double DbRow::Real(std::string_view column) const { return (*this)[column].ToNumber().value_or(0); }

}  // namespace kestrune
