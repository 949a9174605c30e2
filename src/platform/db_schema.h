#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kestrune {

enum class DbEngine { kSqlite, kPostgres };

// Text and numbers are never null and default to '' and 0; optional ones and the other types
// default to null.
enum class ColumnType {
  kKey,
  kText,
  kOptionalText,
  kInteger,
  kOptionalInteger,
  kReal,
  kMoney,
  kDate
};

struct DbColumn {
  std::string name;
  ColumnType type;
  int default_number = 0;
  bool exact = false;    // text that compares byte for byte, letter case included
  bool stamped = false;  // a date that defaults to the local time of the insert
};

// One table, described once for both engines. Column lists are separated by spaces.
class DbTable {
 public:
  explicit DbTable(std::string name) : name_(std::move(name)) {}

  DbTable& Key() { return Add("d_id", ColumnType::kKey); }  // never reused
  DbTable& Text(std::string_view names) { return Add(names, ColumnType::kText); }
  DbTable& ExactText(std::string_view names);
  DbTable& OptionalText(std::string_view n) { return Add(n, ColumnType::kOptionalText); }
  DbTable& Integer(std::string_view names, int default_number = 0);
  DbTable& OptionalInteger(std::string_view n) { return Add(n, ColumnType::kOptionalInteger); }
  DbTable& Real(std::string_view names) { return Add(names, ColumnType::kReal); }
  DbTable& Amount(std::string_view names) { return Add(names, ColumnType::kMoney); }
  DbTable& Date(std::string_view names) { return Add(names, ColumnType::kDate); }
  DbTable& Stamp(std::string_view names);
  DbTable& NumberedText(std::string_view prefix, int first, int last);
  DbTable& NumberedOptionalText(std::string_view prefix, int first, int last);
  DbTable& Index(std::string_view names);
  DbTable& Unique(std::string_view names);

  const std::string& name() const { return name_; }
  const std::vector<DbColumn>& columns() const { return columns_; }
  bool has_key() const { return columns_.front().type == ColumnType::kKey; }

  // Throws std::logic_error when there is no such column.
  const DbColumn& Column(std::string_view name) const;

  // The column's type and default, as "alter table" and "create table" give them.
  static std::string Declaration(const DbColumn& column, DbEngine engine);

  std::vector<std::string> CreateStatements(DbEngine engine) const;

 private:
  struct DbIndex {
    std::vector<std::string> columns;
    bool unique;
  };

  DbTable& Add(std::string_view names, ColumnType type, int default_number = 0);
  // Adds the columns and sets `flag` on each of them.
  DbTable& AddMarked(std::string_view names, ColumnType type, bool DbColumn::*flag);

  std::string name_;
  std::vector<DbColumn> columns_;
  std::vector<DbIndex> indexes_;
};

struct DbSchema {
  // Throws std::logic_error when there is no such table.
  const DbTable& Table(std::string_view name) const;

  std::vector<DbTable> tables;
};

}  // namespace kestrune
