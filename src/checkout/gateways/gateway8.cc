// Gateway 8, which signs with HMAC-MD5.

#include <fmt/format.h>
#include <openssl/hmac.h>
#include <openssl/md5.h>

#include <array>
#include <stdexcept>

#include "checkout/gateways/adapter.h"
#include "platform/code_page.h"

namespace kestrune {
namespace {

// Over the code page 936 bytes, as 32 lower-case hexadecimal digits.
std::string HmacMd5(std::string_view text, std::string_view key) {
  // Text and key are both converted, since a Chinese character has other bytes in UTF-8 and would
  // give another digest.
  const std::string data = ToGbk(text);
  const std::string secret = ToGbk(key);
  std::array<unsigned char, MD5_DIGEST_LENGTH> digest;
  // HMAC returns null on failure, and the digest would then hold no usable bytes.
  if (!HMAC(EVP_md5(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(),
            nullptr)) {
    throw std::runtime_error("HMAC-MD5 is not available");
  }
  // Two digits per byte keep leading zeros: 0x0a becomes "0a", so 16 bytes always give 32 digits.
  return fmt::format("{:02x}", fmt::join(digest, ""));
}

// Built from the order alone: date 20240305, account 1001 and serial 12 give "20240305-1001-12".
std::string OnlineNumber(const GatewayPayment& pay, DateTime) {
  return fmt::format("{}-{}-{}", pay.order_date(), pay.account, pay.order.serial);
}

GatewayFields FormFields(const RequestContext& ctx, const GatewayPayment& pay) {
  // The account enters twice because it is posted twice, as v_mid and as v_rcvname. A change to a
  // signed field must be made both here and in the list below.
  const std::string text = "0" + pay.order_date() + pay.amount + pay.account + pay.online_number +
                           pay.account + pay.return_url;
  return {{"v_mid", pay.account},
          {"v_oid", pay.online_number},
          {"v_amount", pay.amount},
          {"v_url", pay.return_url},
          {"v_md5info", HmacMd5(text, pay.key)},
          {"v_ymd", pay.order_date()},
          {"v_moneytype", "0"},
          {"v_orderstatus", "0"},
          {"v_rcvname", pay.account},
          {"v_rcvaddr", ctx.config().Text("d_address")},
          {"v_rcvtel", ctx.config().Text("d_tel")},
          {"v_rcvpost", ctx.config().Text("d_postcode")},
          {"v_ordername", pay.payer.name}};
}

bool CheckReturnGateway8(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Item(name); };
  // Without a mode after the number, the return for serial 120 would read as status 20 for
  // serial 1.
  const std::string mode = field("v_pmode");
  if (mode.empty()) return false;
  // The mode stands on both sides of the status and v_pstring, and the first one separates the
  // serial at the end of v_oid from the status.
  const std::string text = field("v_oid") + mode + field("v_pstatus") + field("v_pstring") + mode;
  // The status is compared as text with the configured code, so "20.0" does not pass for "20".
  return IsSameSignature(field("v_md5info"), HmacMd5(text, expected.key)) &&
         field("v_oid") == expected.online_number &&
         field("v_pstatus") == GetGatewaySetting(ctx, kGateway8, "success_code", "20") &&
         IsReturnedAmount(field("v_amount"), expected.total);
}

}  // namespace

// signs_returns keeps its default, so CheckGatewayReturn turns away an empty key before this check
// runs.
const GatewayAdapter kGateway8 = {.name = "gateway8",
                                  .online_number = OnlineNumber,
                                  .fields = FormFields,
                                  .check_return = CheckReturnGateway8};

}  // namespace kestrune
