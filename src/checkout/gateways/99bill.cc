// Gateway 7, 99bill.

#include <fmt/core.h>

#include "checkout/gateways/adapter.h"

namespace kestrune {
namespace {

// The signature covers five of the fields, with the key last. The order of the names in the text
// is part of what is signed, so it must not follow a reordering of the form fields.
GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  const std::string text =
      fmt::format("merchant_id={}&orderid={}&amount={}&merchant_url={}&merchant_key={}",
                  pay.account, pay.online_number, pay.amount, pay.return_url, pay.key);
  return {{"merchant_id", pay.account},
          {"orderid", pay.online_number},
          {"amount", pay.amount},
          {"commodity_info", ""},
          {"merchant_url", pay.return_url},
          {"merchant_param", ""},
          {"pname", ""},
          {"currency", "1"},
          {"isSupportDES", "2"},
          {"mac", ToUpper(HashMd5(text))}};
}

// Rebuilds the signed text from the query string alone, with our own key in place of a returned
// one.
bool CheckReturn99bill(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.QueryString(name); };
  const std::string text =
      fmt::format("merchant_id={}&orderid={}&amount={}&date={}&succeed={}&merchant_key={}",
                  field("merchant_id"), field("orderid"), field("amount"), field("date"),
                  field("succeed"), expected.key);
  // The signature shows only that the text was signed with the key. The number, the "Y" and the
  // amount tie it to this payment.
  return IsSameSignature(ToLower(field("mac")), HashMd5(text)) &&
         field("orderid") == expected.online_number && field("succeed") == "Y" &&
         IsReturnedAmount(field("amount"), expected.total);
}

}  // namespace

const GatewayAdapter k99bill = {
    .name = "99bill", .fields = FormFields, .check_return = CheckReturn99bill};

}  // namespace kestrune
