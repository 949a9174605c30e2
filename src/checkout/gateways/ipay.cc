// Gateway 10, IPay.

#include "checkout/gateways/adapter.h"

namespace kestrune {
namespace {

GatewayFields FormFields(const RequestContext& ctx, const GatewayPayment& pay) {
  const std::string email = ctx.config().Text("d_email");
  const std::string mobile = ctx.config().Text("d_mobile");
  const std::string text = pay.account + pay.online_number + pay.amount + email + mobile;
  return {{"v_mid", pay.account},    {"v_oid", pay.online_number},
          {"v_amount", pay.amount},  {"v_md5", HashMd5(text + pay.key)},
          {"v_url", pay.return_url}, {"v_email", email},
          {"v_mobile", mobile}};
}

bool CheckReturnIPay(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Form(name); };
  const std::string text =
      field("v_date") + expected.account + field("v_oid") + field("v_amount") + field("v_status");
  return IsSameSignature(field("v_md5"), HashMd5(text + expected.key)) &&
         field("v_oid") == expected.online_number && field("v_status") == "00" &&
         IsReturnedAmount(field("v_amount"), expected.total);
}

}  // namespace

const GatewayAdapter kIPay = {
    .name = "ipay", .fields = FormFields, .check_return = CheckReturnIPay};

}  // namespace kestrune
