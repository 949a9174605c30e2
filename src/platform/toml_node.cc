#include "platform/toml_node.h"

#include <fmt/core.h>
#include <toml++/toml.h>

namespace kestrune {
namespace {

TomlNode Convert(std::string_view name, const toml::node& source) {
  TomlNode node;
  node.name = name;
  node.is_array = source.is_array();
  if (const toml::table* table = source.as_table()) {
    for (const auto& [key, child] : *table) node.children.push_back(Convert(key.str(), child));
  } else if (const toml::array* array = source.as_array()) {
    for (const toml::node& child : *array) node.children.push_back(Convert(name, child));
  } else if (source.is_string()) {
    node.value = source.value<std::string>();
  } else if (source.is_floating_point()) {
    node.value = source.value<double>();
  } else {
    node.value = source.value<std::int64_t>();
  }
  return node;
}

}  // namespace

TomlNode TomlNode::ReadFile(const std::string& path) {
  try {
    return Convert(path, toml::parse_file(path));
  } catch (const toml::parse_error& error) {
    throw std::runtime_error(
        fmt::format("{}:{}: {}", path, error.source().begin.line, error.description()));
  }
}

const TomlNode& TomlNode::operator[](std::string_view key) const {
  static const TomlNode absent;
  for (const TomlNode& child : children) {
    if (child.name == key) return child;
  }
  return absent;
}

std::string TomlNode::Text(std::string_view fallback) const {
  if (!children.empty()) throw std::runtime_error(name + " must be a single value");
  return value.is_null() ? std::string(fallback) : value.ToText();
}

std::int64_t TomlNode::Int(std::int64_t fallback) const {
  if (value.is_null() && children.empty()) return fallback;
  const auto* number = value.get<std::int64_t>();
  if (!number) throw std::runtime_error(name + " must be a whole number");
  return *number;
}

}  // namespace kestrune
