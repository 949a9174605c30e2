#include "platform/value.h"

#include "platform/number.h"

namespace kestrune {

std::string Value::ToText() const {
  if (const auto* text = get<std::string>()) return *text;
  if (const auto* whole = get<std::int64_t>()) return std::to_string(*whole);
  if (const auto* number = get<double>()) return FormatNumber(*number);
  if (const auto* money = get<Money>()) return money->ToString();
  if (const auto* moment = get<DateTime>()) return moment->ToString();
  return {};
}

std::optional<std::int64_t> Value::ToInteger() const {
  if (const auto* whole = get<std::int64_t>()) return *whole;
  if (const auto* number = get<double>()) return RoundHalfToEven(*number);
  return ParseInteger(ToText());
}

std::optional<double> Value::ToNumber() const {
  if (const auto* number = get<double>()) return *number;
  if (const auto* whole = get<std::int64_t>()) return static_cast<double>(*whole);
  return ParseNumber(ToText());
}

std::optional<DateTime> Value::ToDate() const {
  if (const auto* moment = get<DateTime>()) return *moment;
  const auto* text = get<std::string>();
  return text ? DateTime::Parse(*text) : std::nullopt;
}

}  // namespace kestrune
