// What differs from one gateway to the next, and the tests that their return checks share.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checkout/gateway.h"
#include "core/md5.h"
#include "platform/text.h"

namespace kestrune {

using GatewayFields = std::vector<std::pair<std::string_view, std::string>>;

struct GatewayAdapter {
  std::string_view name;  // its settings are the section [gateway.NAME]

  // Null when the gateway takes the order number as it is.
  std::string (*online_number)(const GatewayPayment&, DateTime moment) = nullptr;

  GatewayFields (*fields)(const RequestContext&, const GatewayPayment&);

  // Must tie the signature, the online number, the success mark and the amount together.
  bool (*check_return)(RequestContext&, const ExpectedReturn&);

  bool signs_returns = true;
  bool account_ends_url = false;
};

extern const GatewayAdapter kChinaBank, kAlipay, kWestPay, kCNCard, kIps, kNps, k99bill, kGateway8,
    kAllBuy, kIPay;

std::string GetGatewaySetting(const RequestContext& ctx, const GatewayAdapter& adapter,
                              std::string_view key, std::string_view fallback);

// An address that leads nowhere, for a gateway whose real one the shopkeeper has not entered.
std::string PlaceholderUrl(const GatewayAdapter& adapter);

// Takes the same time wherever the two differ.
bool IsSameSignature(std::string_view returned, std::string_view computed);

// Whether the text is a plain decimal number of exactly that value: "100", "100.0" or "100.00".
//
// Most gateways sign their fields joined without separators. A laxer reading ("100.", "020") would
// let a forger cut a text that was signed for something else into different fields.
bool IsReturnedAmount(std::string_view text, Money expected);

// A numeric status, read as strictly for the same reason.
inline bool IsReturnedStatus(std::string_view text, int expected) {
  return IsReturnedAmount(text, Yuan(expected));
}

}  // namespace kestrune
