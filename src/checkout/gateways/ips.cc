// Gateway 5, IPS.

#include <fmt/core.h>

#include "checkout/gateways/adapter.h"
#include "core/formats.h"

namespace kestrune {
namespace {

// The account and six digits; the offsets give each part of the time two.
std::string OnlineNumber(const GatewayPayment& pay, DateTime moment) {
  const DateTime::Fields time = moment.fields();
  return fmt::format("{}{}{}{}", pay.account, time.hour + 54, time.minute + 21, time.second + 19);
}

GatewayFields FormFields(const RequestContext& ctx, const GatewayPayment& pay) {
  const std::string today = FormatDateByPattern(ctx.now(), "yyyymmdd");
  return {{"mer_code", pay.account},
          {"billNo", pay.online_number},
          {"amount", pay.amount},
          {"currency", "01"},
          {"lang", "1"},
          {"date", today},
          {"attach", ""},
          {"dispamount", pay.amount},
          {"OrderEncodeType", "1"},
          {"RetEncodeType", "2"},
          {"RetType", "0"},
          {"merchanturl", pay.return_url},
          {"SignMD5", HashMd5(pay.online_number + pay.amount + today + pay.key)}};
}

bool CheckReturnIPS(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.QueryString(name); };
  const std::string text =
      field("billno") + field("amount") + field("date") + field("succ") + field("ipsbillno");
  return IsSameSignature(field("signature"), HashMd5(text + expected.key)) &&
         field("billno") == expected.online_number && field("succ") == "Y" &&
         IsReturnedAmount(field("amount"), expected.total);
}

}  // namespace

const GatewayAdapter kIps = {.name = "ips",
                             .online_number = OnlineNumber,
                             .fields = FormFields,
                             .check_return = CheckReturnIPS};

}  // namespace kestrune
