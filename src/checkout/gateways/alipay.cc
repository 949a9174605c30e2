// Gateway 2, Alipay.

#include "checkout/gateways/adapter.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// The subject and body are signed, yet posted empty.
GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  const std::string goods = "订单号是:" + pay.online_number + "的商品";
  const std::string text = "cmd0001subject" + goods + "body" + goods + "order_no" +
                           pay.online_number + "price" + pay.amount +
                           "ordinary_fee0express_fee0seller" + pay.account;
  return {{"cmd", "0001"},       {"subject", ""},
          {"body", ""},          {"order_no", pay.online_number},
          {"price", pay.amount}, {"ordinary_fee", "0"},
          {"express_fee", "0"},  {"ac", HashMd5(text + pay.key)}};
}

// The notice is signed as a query string, so no text of the buyer's can pass for another field.
bool CheckReturnAlipay(RequestContext& ctx, const ExpectedReturn& expected) {
  UrlParameters notice;
  for (const char* name :
       {"msg_id", "order_no", "gross", "buyer_email", "buyer_name", "buyer_address",
        "buyer_zipcode", "buyer_tel", "buyer_mobile", "action", "date"}) {
    notice.emplace_back(name, ctx.Param(name));
  }
  return IsSameSignature(ctx.Param("ac"), HashMd5(EncodeQuery(notice) + expected.key)) &&
         ctx.Param("order_no") == expected.online_number &&
         IsReturnedAmount(ctx.Param("gross"), expected.total);
}

}  // namespace

const GatewayAdapter kAlipay = {.name = "alipay",
                                .fields = FormFields,
                                .check_return = CheckReturnAlipay,
                                .account_ends_url = true};

}  // namespace kestrune
