// Code page 936 (GBK), which the shop speaks at its edges. Inside, all text is UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

// The character's one- or two-byte code; '?' when the code page lacks it.
std::uint16_t GbkCode(char32_t character);

// Characters that the code page lacks become '?'.
std::string ToGbk(std::string_view utf8);

// Malformed bytes and NUL become '?'.
std::string FromGbk(std::string_view bytes);

// Whether FromGbk loses nothing.
bool IsValidGbk(std::string_view bytes);

// The number of bytes that the text takes in the code page: a Chinese character counts 2.
std::int64_t GetTextWidth(std::string_view text);

// The longest prefix whose width is at most `width`.
std::string_view TruncateToWidth(std::string_view text, std::int64_t width);

}  // namespace kestrune
