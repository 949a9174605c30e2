/*
 * Builds a statement's text and its bound values side by side. Append alternates CopyUpToHole with
 * an Add for each argument, so the values stay in the order of their "?" marks.
 */
#include "platform/sql_text.h"

namespace kestrune {
namespace {

SqlText LikePattern(std::string pattern, std::string_view text) {
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '!') pattern += '!';
    pattern += c;
  }
  return Sql("? escape '!'", pattern + "%");
}

}  // namespace

std::string_view SqlText::CopyUpToHole(std::string_view literal) {
  // A "?" is always there, as SqlLiteral has counted them against the arguments.
  const std::size_t hole = literal.find('?');
  text_.append(literal, 0, hole);
  return literal.substr(hole + 1);
}

void SqlText::Add(Value value) {
  text_ += '?';
  values_.push_back(std::move(value));
}

void SqlText::Add(const IdList& ids) {
  // Whole numbers cannot change a statement, and both engines limit how many values are bound.
  if (ids.empty()) {
    // An empty "in ()" is not valid in PostgreSQL; this subquery has no rows.
    text_ += "(select 0 where 1 = 0)";
    return;
  }
  constexpr std::size_t kMostBound = 100;
  char separator = '(';
  for (const std::int64_t id : ids) {
    // Two ids give "(?,?)", 101 ids their digits.
    text_ += std::exchange(separator, ',');
    if (ids.size() <= kMostBound) {
      Add(Value(id));
    } else {
      text_ += std::to_string(id);
    }
  }
  text_ += ')';
}

void SqlText::Add(const SqlName& name) { text_ += name.text(); }

void SqlText::Add(const SqlText& fragment) {
  text_ += fragment.text_;
  values_.insert(values_.end(), fragment.values_.begin(), fragment.values_.end());
}

// "50%" becomes the bound value "%50!%%".
SqlText Containing(std::string_view text) { return LikePattern("%", text); }

SqlText StartingWith(std::string_view text) { return LikePattern("", text); }

}  // namespace kestrune
