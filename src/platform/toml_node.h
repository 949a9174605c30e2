#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace kestrune {

// A TOML document or a part of one: a table, an array or a single value.
struct TomlNode {
  // Throws std::runtime_error with the file name and line of the mistake.
  static TomlNode ReadFile(const std::string& path);

  // The table's entry of that name; an absent node when there is none, so lookups chain:
  // settings["mail"]["relay"].Text("localhost").
  const TomlNode& operator[](std::string_view key) const;

  // The value, or `fallback` when absent. They throw std::runtime_error for a value of a wrong
  // type.
  std::string Text(std::string_view fallback = "") const;
  std::int64_t Int(std::int64_t fallback) const;

  std::string name;
  Value value;  // null for tables, arrays and absent nodes; a Boolean is 0 or 1
  std::vector<TomlNode> children;
  bool is_array = false;
};

}  // namespace kestrune
