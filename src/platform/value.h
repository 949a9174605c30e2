#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/date_time.h"
#include "platform/money.h"

namespace kestrune {

template <typename T>
concept WholeNumber = std::integral<T> || std::is_enum_v<T>;

// A loosely typed value, as databases and templates hold them: null, a whole number, a decimal
// number, money, a date-time or plain text. Booleans and enumerations become their numbers.
class Value {
 public:
  Value() = default;
  Value(std::nullopt_t) {}
  template <WholeNumber T>
  Value(T number) : content_(static_cast<std::int64_t>(number)) {}
  Value(double number) : content_(number) {}
  Value(Money money) : content_(money) {}
  Value(DateTime moment) : content_(moment) {}
  Value(std::string text) : content_(std::move(text)) {}
  Value(std::string_view text) : content_(std::string(text)) {}
  Value(const char* text) : content_(std::string(text)) {}
  template <typename T>
  Value(const std::optional<T>& maybe) : Value(maybe ? Value(*maybe) : Value()) {}

  bool is_null() const { return content_.index() == 0; }

  // The content when it has exactly this type, else null.
  template <typename T>
  const T* get() const {
    return std::get_if<T>(&content_);
  }

  // The ordinary text form; empty for null.
  std::string ToText() const;

  // Conversions, of text too; nothing when the value does not read as such.
  std::optional<std::int64_t> ToInteger() const;
  std::optional<double> ToNumber() const;
  std::optional<DateTime> ToDate() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, Money, DateTime, std::string> content_;
};

}  // namespace kestrune
