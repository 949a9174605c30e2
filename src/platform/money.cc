#include "platform/money.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/number.h"

namespace kestrune {
namespace {

std::string WithFourDecimals(std::int64_t units) {
  return fmt::format("{}{}.{:04}", units < 0 ? "-" : "", std::abs(units / Money::kUnitsPerYuan),
                     std::abs(units % Money::kUnitsPerYuan));
}

}  // namespace

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
  if (__builtin_add_overflow(a, b, &a)) throw Overflow();
  return a;
}

std::int64_t CheckedMultiply(std::int64_t a, std::int64_t b) {
  if (__builtin_mul_overflow(a, b, &a)) throw Overflow();
  return a;
}

std::optional<Money> Money::Parse(std::string_view text) {
  const std::optional<Decimal> decimal = Decimal::Parse(text);
  const std::optional<std::int64_t> units = decimal ? decimal->Round(4) : std::nullopt;
  if (!units) return std::nullopt;
  return Money(*units);
}

Money Money::Scaled(double factor, double divisor) const {
  const long double units = static_cast<long double>(units_) * factor / divisor;
  if (!(std::fabs(units) < 9.2e18L)) throw Overflow();
  return Money(std::llrint(units));
}

Money Money::Rounded(int decimals) const {
  std::int64_t step = kUnitsPerYuan;
  for (; decimals > 0 && step > 1; --decimals) step /= 10;
  return Money(CheckedAdd(units_, units_ < 0 ? -step / 2 : step / 2) / step * step);
}

std::string Money::ToString() const {
  std::string text = WithFourDecimals(units_);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Money::ToFixed() const {
  std::string text = WithFourDecimals(Rounded(2).units_);
  text.resize(text.size() - 2);
  return text;
}

}  // namespace kestrune
