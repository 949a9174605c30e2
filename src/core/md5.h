#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// The text's digest as 32 lower-case hexadecimal digits.
//
// For ASCII this is MD5 as in RFC 1321. Otherwise it is not: each character fills one position of
// the message, and a two-byte character is OR-ed into its word as a signed 16-bit code. Stored
// passwords and gateway signatures rely on exactly that.
std::string HashMd5(std::string_view text);

}  // namespace kestrune
