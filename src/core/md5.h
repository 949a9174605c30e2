#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// MD5 (RFC 1321) over the text's code page 936 bytes, as 32 lower-case hexadecimal digits.
// Characters that the code page lacks count as '?'. An ASCII text hashes to its usual digest.
std::string HashMd5(std::string_view text);

}  // namespace kestrune
