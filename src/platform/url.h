// Addresses. They are plain text: Html encodes them like any other when they land in an attribute.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value.h"

namespace kestrune {

// Percent-encodes the text's code page 936 bytes, as a browser on one of our pages would.
std::string UrlEncode(std::string_view text);

// Percent-encodes the bytes as they are.
std::string PercentEncode(std::string_view bytes);

// Undoes percent escapes and gives raw bytes. A malformed escape stays as written.
std::string PercentDecode(std::string_view encoded);

// The same for form data, in which "+" is a space.
std::string FormDecode(std::string_view encoded);

using UrlParameters = std::vector<std::pair<std::string, Value>>;

// "a=1&b=x%20y"
std::string EncodeQuery(const UrlParameters& parameters);

// MakeUrl("?m=admin_help", {{"action", "edit"}, {"id", id}})
std::string MakeUrl(std::string_view base, const UrlParameters& parameters);

// A stored address for use as a link: itself, or "#" when following it could run a script.
std::string SafeLink(std::string_view address);

}  // namespace kestrune
