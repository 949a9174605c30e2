// Statements built from literals and bound values only, so outside text cannot become SQL.
//
// They are written in what SQLite and PostgreSQL share: coalesce, case, ||, substr, length, lower,
// cast, limit and offset, no bare columns beside a "group by", and a name for every subquery.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/value.h"

namespace kestrune {

using IdList = std::vector<std::int64_t>;

// A table or column name, fixed at compile time.
class SqlName {
 public:
  consteval SqlName(const char* name) : name_(name) {}

  // SqlName("d_col").Numbered(3) names d_col3.
  constexpr SqlName Numbered(std::int64_t number) const {
    SqlName numbered = *this;
    numbered.number_ = number;
    return numbered;
  }

  std::string text() const { return number_ < 0 ? name_ : name_ + std::to_string(number_); }

 private:
  const char* name_;
  std::int64_t number_ = -1;
};

// An SQL literal with one "?" per argument, counted at compile time.
template <typename... Args>
struct SqlLiteral {
  template <std::convertible_to<std::string_view> Literal>
  consteval SqlLiteral(const Literal& literal) : text(literal) {
    std::size_t count = 0;
    for (const char c : text) count += c == '?';
    if (count != sizeof...(Args)) throw "the statement needs one ? per argument";
  }

  std::string_view text;
};

template <typename... Args>
using SqlFor = SqlLiteral<std::type_identity_t<Args>...>;

// A statement or a fragment of one. Each "?" of a literal takes one argument:
//   a value    is bound; give it its column's type (Money for money, never text for a number)
//   an IdList  becomes a parenthesised list, for "d_id in ?"; an empty one matches nothing
//   a SqlName or another SqlText is inserted
class SqlText {
 public:
  SqlText() = default;

  template <typename... Args>
  SqlText& Append(SqlFor<Args...> literal, const Args&... args) {
    std::string_view rest = literal.text;
    ((rest = CopyUpToHole(rest), Add(args)), ...);
    text_ += rest;
    return *this;
  }

  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  const std::vector<Value>& values() const { return values_; }

 private:
  friend class Database;

  std::string_view CopyUpToHole(std::string_view literal);
  void Add(Value value);
  void Add(const char* text) { Add(Value(text)); }
  void Add(const IdList& ids);
  void Add(const SqlName& name);
  void Add(const SqlText& fragment);

  std::string text_;
  std::vector<Value> values_;
};

// Sql("select * from ? where d_id in ? and d_name = ?", table, ids, name)
template <typename... Args>
SqlText Sql(SqlFor<Args...> literal, const Args&... args) {
  SqlText sql;
  sql.Append<Args...>(literal, args...);
  return sql;
}

// Right-hand sides for "like" that take `text` literally: Sql("d_name like ?", Containing(word)).
SqlText Containing(std::string_view text);
SqlText StartingWith(std::string_view text);

}  // namespace kestrune
