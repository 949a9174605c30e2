/*
 * Helpers for the adapters: settings with a fallback, and strict comparisons of what a gateway
 * returns.
 */
#include "checkout/gateways/adapter.h"

#include <fmt/core.h>
#include <openssl/crypto.h>

#include "host/settings.h"

namespace kestrune {

std::string GetGatewaySetting(const RequestContext& ctx, const GatewayAdapter& adapter,
                              std::string_view key, std::string_view fallback) {
  // Not Text(): a code such as 20 is as good without quotes as with them.
  const Value& value = ctx.server.settings.document["gateway"][adapter.name][key].value;
  // Only an absent setting takes the fallback; an empty one is returned as it is.
  return value.is_null() ? std::string(fallback) : value.ToText();
}

std::string PlaceholderUrl(const GatewayAdapter& adapter) {
  return fmt::format("https://{}.invalid/{}", adapter.name,
                     adapter.account_ends_url ? "payto:" : "");
}

bool IsSameSignature(std::string_view returned, std::string_view computed) {
  // The lengths must agree first, as CRYPTO_memcmp reads the same number of bytes from both.
  return returned.size() == computed.size() &&
         CRYPTO_memcmp(returned.data(), computed.data(), computed.size()) == 0;
}

bool IsReturnedAmount(std::string_view text, Money expected) {
  const std::string shortest = expected.ToString();
  if (text == shortest) return true;
  // For 100 the start is "100.0", so "100.00" passes and "100." does not.
  const std::string start = Contains(shortest, ".") ? shortest : shortest + ".0";
  return text.starts_with(start) &&
         text.find_first_not_of('0', start.size()) == std::string_view::npos;
}

}  // namespace kestrune
