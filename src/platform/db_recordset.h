#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/html.h"
#include "platform/value.h"

namespace kestrune {

// The lower-case column names of a query, shared by all of its rows.
class DbColumns {
 public:
  explicit DbColumns(std::vector<std::string> names);
  DbColumns(const DbColumns&) = delete;

  const std::vector<std::string>& names() const { return names_; }

  // The first column of that name. Throws std::logic_error when there is none.
  std::size_t IndexOf(std::string_view name) const;

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, std::size_t> indexes_;
};

// One row, which owns its values. Name the column in lower case and say what it holds; null reads
// as empty text or zero. Money, and a sum of money, reads properly only through Amount.
class DbRow {
 public:
  DbRow(std::shared_ptr<const DbColumns> columns, std::vector<Value> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  std::string Text(std::string_view column) const { return (*this)[column].ToText(); }
  std::int64_t Int(std::string_view column) const;
  double Real(std::string_view column) const;
  bool Flag(std::string_view column) const { return Int(column) == 1; }
  Money Amount(std::string_view column) const { return Money::FromUnits(Int(column)); }
  std::optional<DateTime> Date(std::string_view column) const { return (*this)[column].ToDate(); }
  Html StoredHtml(std::string_view column) const { return Html::Trusted(Text(column)); }
  bool IsNull(std::string_view column) const { return (*this)[column].is_null(); }
  std::int64_t id() const { return Int("d_id"); }

  // The value as stored: null, a whole or decimal number, or text.
  const Value& operator[](std::string_view column) const {
    return values_[columns_->IndexOf(column)];
  }
  const std::vector<Value>& values() const { return values_; }

 private:
  std::shared_ptr<const DbColumns> columns_;
  std::vector<Value> values_;
};

// All rows of a query. No cursor stays open, so other statements may run while they are read.
using DbRecordset = std::vector<DbRow>;

}  // namespace kestrune
