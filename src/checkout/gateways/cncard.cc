// Gateway 4, CNCard.

#include "checkout/gateways/adapter.h"

namespace kestrune {
namespace {

GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  const std::string text = pay.account + pay.online_number + pay.amount + pay.order_date() + "01" +
                           pay.return_url + "00";
  return {{"c_mid", pay.account},
          {"c_order", pay.online_number},
          {"c_orderamount", pay.amount},
          {"c_moneytype", "0"},
          {"c_retflag", "1"},
          {"c_returl", pay.return_url},
          {"c_ymd", pay.order_date()},
          {"notifytype", "0"},
          {"c_language", "0"},
          {" c_paygate ", ""},
          {"c_signstr", HashMd5(text + pay.key)}};
}

bool CheckReturnCNCard(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Item(name); };
  std::string text;
  for (const char* name :
       {"c_mid", "c_order", "c_orderamount", "c_ymd", "c_transnum", "c_succmark", "c_moneytype"}) {
    if (field(name).empty()) return false;
    text += field(name);
  }
  // Our own form signs a text that begins alike and goes on with the return address. In a shop
  // with a "Y" in its address, that signature would pass for a success.
  if (Contains(text, "://")) return false;
  text += field("c_memo1") + field("c_memo2");
  return IsSameSignature(field("c_signstr"), HashMd5(text + expected.key)) &&
         field("c_mid") == expected.account && field("c_order") == expected.online_number &&
         field("c_succmark") == "Y" && IsReturnedAmount(field("c_orderamount"), expected.total);
}

}  // namespace

const GatewayAdapter kCNCard = {
    .name = "cncard", .fields = FormFields, .check_return = CheckReturnCNCard};

}  // namespace kestrune
