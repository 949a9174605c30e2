#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/html.h"
#include "platform/value.h"

namespace kestrune {

// The VALUES or FLAGS of a page or a list row, under lower-case keys.
//
// Values are kept raw and encoded only when a label prints them, so the same entry can be cut to a
// width or feed a block's parameter unspoiled. Setting a key again replaces its value.
class Dictionary {
 public:
  enum class Kind { kPlain, kLines, kHtml };

  struct Entry {
    std::size_t hash;
    std::string key;
    Value value;
    Kind kind;
  };

  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }

  // Keys that this dictionary lacks are looked up in `parent`, which must outlive it.
  explicit Dictionary(const Dictionary* parent = nullptr) : parent_(parent) {}
  void set_parent(const Dictionary* parent) { parent_ = parent; }

  // Plain text, a number or a date: safe in content and in attributes.
  void Set(std::string_view key, Value value) { Put(key, std::move(value), Kind::kPlain); }

  // Plain text whose line feeds print as <br>.
  void SetLines(std::string_view key, std::string text) { Put(key, std::move(text), Kind::kLines); }

  // Markup, printed as it stands.
  template <std::same_as<Html> H>
  void Set(std::string_view key, const H& html) {
    Put(key, html.markup(), Kind::kHtml);
  }

  // Null when absent.
  const Entry* Find(std::string_view key, std::size_t hash) const;
  const Value& Get(std::string_view key) const;

  void Clear() { entries_.clear(); }

 private:
  void Put(std::string_view key, Value value, Kind kind);

  const Dictionary* parent_;
  std::vector<Entry> entries_;  // a few dozen: scanning hashes beats a node per entry
};

}  // namespace kestrune
