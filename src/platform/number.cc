#include "platform/number.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text.h"

namespace kestrune {
namespace {

bool Take(std::string_view& text, std::string_view one_of) {
  if (text.empty() || one_of.find(text.front()) == std::string_view::npos) return false;
  text.remove_prefix(1);
  return true;
}

// Consumes an optional sign and tells whether it was a minus.
bool TakeSign(std::string_view& text) { return !Take(text, "+") && Take(text, "-"); }

std::string_view TakeDigits(std::string_view& text) {
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
  text.remove_prefix(digits.size());
  return digits;
}

}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  const std::string trimmed = Trim(text);
  std::string_view rest = trimmed;
  Decimal number;
  number.negative = TakeSign(rest);
  number.digits = TakeDigits(rest);
  while (!number.digits.empty() && Take(rest, ",")) {
    const std::string_view group = TakeDigits(rest);
    if (group.size() != 3) return std::nullopt;
    number.digits += group;
  }
  if (Take(rest, ".")) {
    const std::string_view fraction = TakeDigits(rest);
    number.digits += fraction;
    number.exponent = -std::ssize(fraction);
  }
  if (Take(rest, "eE")) {
    const bool down = TakeSign(rest);
    const std::string_view power = TakeDigits(rest);
    if (power.empty() || power.size() > 3) return std::nullopt;
    number.exponent += (down ? -1 : 1) * std::stoll(std::string(power));
  }
  if (number.digits.empty() || !rest.empty()) return std::nullopt;
  return number;
}

std::optional<std::int64_t> Decimal::Round(int shift) const {
  const std::int64_t whole_digits = std::ssize(digits) + exponent + shift;
  if (whole_digits < 0) return 0;
  const auto point = static_cast<std::size_t>(whole_digits);
  std::int64_t whole = 0;
  for (std::size_t i = 0; i < point; ++i) {
    if (__builtin_mul_overflow(whole, 10, &whole) ||
        __builtin_add_overflow(whole, i < digits.size() ? digits[i] - '0' : 0, &whole)) {
      return std::nullopt;
    }
  }
  if (point < digits.size() && digits[point] >= '5') {
    const bool tie =
        digits[point] == '5' && digits.find_first_not_of('0', point + 1) == std::string::npos;
    if ((!tie || whole % 2 == 1) && __builtin_add_overflow(whole, 1, &whole)) return std::nullopt;
  }
  return negative ? -whole : whole;
}

std::optional<double> ParseNumber(std::string_view text) {
  const std::optional<Decimal> decimal = Decimal::Parse(text);
  if (!decimal) return std::nullopt;
  const std::string plain = decimal->digits + "e" + std::to_string(decimal->exponent);
  double number = 0;
  if (std::from_chars(plain.data(), plain.data() + plain.size(), number).ec != std::errc()) {
    return std::nullopt;
  }
  return decimal->negative && number != 0 ? -number : number;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  const std::optional<Decimal> decimal = Decimal::Parse(text);
  return decimal ? decimal->Round(0) : std::nullopt;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  const std::optional<Decimal> decimal = Decimal::Parse(text);
  if (!decimal) return std::nullopt;
  const std::int64_t whole_digits = std::ssize(decimal->digits) + decimal->exponent;
  const auto fraction = static_cast<std::size_t>(std::max<std::int64_t>(whole_digits, 0));
  if (decimal->digits.find_first_not_of('0', fraction) != std::string::npos) return std::nullopt;
  return decimal->Round(0);
}

std::int64_t ParsePositiveInt(std::string_view text, std::int64_t fallback) {
  const std::int64_t number = ParseInteger(text).value_or(0);
  return number > 0 && number <= std::numeric_limits<std::int32_t>::max() ? number : fallback;
}

std::int64_t RoundHalfToEven(double number) {
  constexpr double kLargest = 9223372036854774784.0;  // the last double below 2^63
  return std::isnan(number) ? 0 : std::llrint(std::clamp(number, -kLargest, kLargest));
}

std::string FormatNumber(double number) { return fmt::format("{:.15g}", number); }

}  // namespace kestrune
