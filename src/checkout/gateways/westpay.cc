// Gateway 3, WestPay. It signs nothing: the shop sends each notice back and asks whether it is
// true.

#include "checkout/gateways/adapter.h"
#include "platform/http_client.h"

namespace kestrune {
namespace {

GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  return {{"MerchantID", pay.account},
          {"OrderNumber", pay.online_number},
          {"OrderAmount", pay.amount},
          {"PostBackURL", pay.return_url}};
}

bool IsConfirmedByGateway(RequestContext& ctx) {
  const FetchResult answer = ctx.http().Fetch(
      {.url = GetGatewaySetting(ctx, kWestPay, "validation_url", PlaceholderUrl(kWestPay)),
       .form_body = ctx.request.http().body + "&cmd=validate",
       .max_bytes = 1024});
  return answer.ok() && answer.status == 200 && answer.body == "VERIFIED";
}

// The gateway vouches for the body alone, so nothing is read from the query string.
bool CheckReturnWestPay(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Form(name); };
  return !expected.account.empty() && field("MerchantID") == expected.account &&
         field("MerchantOrderNumber") == expected.online_number &&
         IsReturnedAmount(field("PaidAmount"), expected.total) && IsConfirmedByGateway(ctx);
}

}  // namespace

const GatewayAdapter kWestPay = {.name = "westpay",
                                 .fields = FormFields,
                                 .check_return = CheckReturnWestPay,
                                 .signs_returns = false};

}  // namespace kestrune
