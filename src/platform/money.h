#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrune {

// A result that no longer fits 64 bits. Only absurd input gets there, so the dispatchers answer it
// as a bad parameter.
class Overflow : public std::overflow_error {
 public:
  Overflow() : std::overflow_error("number out of range") {}
};

// These throw Overflow.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b);
std::int64_t CheckedMultiply(std::int64_t a, std::int64_t b);

// An exact amount, counted and stored in ten-thousandths of a yuan. Arithmetic throws Overflow.
class Money {
 public:
  static constexpr std::int64_t kUnitsPerYuan = 10000;

  constexpr Money() = default;
  static constexpr Money FromUnits(std::int64_t units) { return Money(units); }

  // Reads yuan from numeric text, rounding a fifth decimal half to even.
  static std::optional<Money> Parse(std::string_view text);

  constexpr std::int64_t units() const { return units_; }
  double ToDouble() const { return static_cast<double>(units_) / kUnitsPerYuan; }

  // this * factor / divisor, to the nearest unit: `price.Scaled(discount, 10)`.
  Money Scaled(double factor, double divisor = 1) const;

  // Rounded half away from zero to 0 to 4 decimals.
  Money Rounded(int decimals) const;

  std::string ToString() const;  // the shortest form: "12.5"
  std::string ToFixed() const;   // two decimals, no grouping: "1234.50"

  Money operator+(Money other) const { return Money(CheckedAdd(units_, other.units_)); }
  Money operator*(std::int64_t count) const { return Money(CheckedMultiply(units_, count)); }
  Money operator*(double) const = delete;  // use Scaled
  Money operator*(int count) const { return *this * std::int64_t{count}; }
  Money operator-() const { return *this * -1; }
  Money operator-(Money other) const { return *this + -other; }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }
  auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(std::int64_t units) : units_(units) {}

  std::int64_t units_ = 0;
};

inline Money Yuan(std::int64_t yuan) { return Money::FromUnits(Money::kUnitsPerYuan) * yuan; }

}  // namespace kestrune
