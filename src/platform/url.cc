#include "platform/url.h"

#include <cctype>

#include "platform/code_page.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::size_t HexValue(char c) {
  return kHexDigits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
}

}  // namespace

std::string UrlEncode(std::string_view text) { return PercentEncode(ToGbk(text)); }

std::string PercentEncode(std::string_view bytes) {
  std::string encoded;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += c;
    } else {
      encoded += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    }
  }
  return encoded;
}

std::string PercentDecode(std::string_view encoded) {
  std::string bytes;
  bytes.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) < 16 &&
        HexValue(encoded[i + 2]) < 16) {
      bytes += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    } else {
      bytes += encoded[i];
    }
  }
  return bytes;
}

std::string FormDecode(std::string_view encoded) {
  std::string spaced(encoded);
  for (char& c : spaced) c = c == '+' ? ' ' : c;
  return PercentDecode(spaced);
}

std::string EncodeQuery(const UrlParameters& parameters) {
  std::string query;
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    query += UrlEncode(name) + "=" + UrlEncode(value.ToText());
  }
  return query;
}

std::string MakeUrl(std::string_view base, const UrlParameters& parameters) {
  std::string url(base);
  if (!parameters.empty() && !url.ends_with('?') && !url.ends_with('&')) {
    url += Contains(url, "?") ? '&' : '?';
  }
  return url + EncodeQuery(parameters);
}

std::string SafeLink(std::string_view address) {
  // Browsers skip blanks and control characters when they read a scheme.
  std::string squeezed = ToLower(address);
  std::erase_if(squeezed, [](unsigned char c) { return c <= ' '; });
  for (const std::string_view scheme : {"javascript:", "vbscript:", "data:"}) {
    if (squeezed.starts_with(scheme)) return "#";
  }
  return std::string(address);
}

}  // namespace kestrune
