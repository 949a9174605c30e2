// Reading numbers from loosely typed text.
//
// Text is numeric when, apart from surrounding spaces, it is a signed decimal number with optional
// thousands separators, fraction and exponent: "12", "-0.5", ".5", "1,000", "2e3".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// A numeric text taken apart, without loss.
struct Decimal {
  static std::optional<Decimal> Parse(std::string_view text);

  // The number times 10^shift, rounded half to even; nothing when that exceeds 64 bits.
  std::optional<std::int64_t> Round(int shift) const;

  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;  // the number is digits * 10^exponent
};

// Nothing when the text is not numeric or the number is out of the result's range.
std::optional<double> ParseNumber(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);  // rounds half to even

// As ParseInteger, but nothing for a number with a fraction: "2.0" gives 2, "2.5" nothing. For an
// id, which a fraction makes the id of no row.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

inline bool IsNumeric(std::string_view text) { return ParseNumber(text).has_value(); }

// The rounded number when it is above 0 and fits 32 bits, else `fallback`.
std::int64_t ParsePositiveInt(std::string_view text, std::int64_t fallback);

// Saturates at the ends of the range.
std::int64_t RoundHalfToEven(double number);

// The shortest decimal form of at most 15 significant digits: "9.5", "10".
std::string FormatNumber(double number);

}  // namespace kestrune
