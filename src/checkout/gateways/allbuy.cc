// Gateway 9, AllBuy.

#include "checkout/gateways/adapter.h"
#include "core/formats.h"

namespace kestrune {
namespace {

// The form carries no signature; the key matters only when the return is checked.
GatewayFields FormFields(const RequestContext& ctx, const GatewayPayment& pay) {
  return {{"merchant", pay.account},
          {"BillNo", pay.online_number},
          {"Amount", pay.amount},
          {"backurl", pay.return_url},
          {"Date", FormatDateByPattern(ctx.now(), "yyyy-m-d")},
          {"Remark", ""}};
}

bool CheckReturnAllBuy(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Item(name); };
  // The configured constant comes first and the key last, with no separators between. The strict
  // tests of number, mark and amount below keep digits from moving from one field into its
  // neighbour.
  const std::string text = GetGatewaySetting(ctx, kAllBuy, "check_constant", "000000") +
                           field("billno") + field("amount") + field("success");
  return IsSameSignature(field("sign"), HashMd5(text + expected.key)) &&
         field("billno") == expected.online_number && field("success") == "Y" &&
         IsReturnedAmount(field("amount"), expected.total);
}

}  // namespace

// Leaves online_number null, so the order number itself goes out as BillNo.
const GatewayAdapter kAllBuy = {
    .name = "allbuy", .fields = FormFields, .check_return = CheckReturnAllBuy};

}  // namespace kestrune
