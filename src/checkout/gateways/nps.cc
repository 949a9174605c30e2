// Gateway 6, NPS.

#include "checkout/gateways/adapter.h"

namespace kestrune {
namespace {

GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  const GatewayPayer& payer = pay.payer;
  const std::string text =
      pay.account + pay.online_number + pay.amount + "1" + pay.return_url + "1" + pay.order_date();
  return {{"M_ID", pay.account},
          {"MOrderID", pay.online_number},
          {"MOAmount", pay.amount},
          {"MOCurrency", "1"},
          {"M_URL", pay.return_url},
          {"M_Language", "1"},
          {"S_Name", payer.name},
          {"S_Address", payer.address},
          {"S_PostCode", payer.postcode},
          {"S_Telephone", payer.tel},
          {"S_Email", payer.email},
          {"R_Name", payer.name},
          {"R_Address", payer.address},
          {"R_PostCode", payer.postcode},
          {"R_Telephone", payer.tel},
          {"R_Email", payer.email},
          {"MOComment", payer.comment},
          {"MODate", pay.order_date()},
          {"State", "0"},
          {"digestinfo", ToUpper(HashMd5(text + pay.key))}};
}

bool CheckReturnNPS(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Item(name); };
  const std::string text =
      field("m_id") + field("m_orderid") + field("m_oamount") + expected.key + field("m_status");
  return IsSameSignature(ToLower(field("newmd5info")), HashMd5(text)) &&
         field("m_orderid") == expected.online_number && IsReturnedStatus(field("m_status"), 2) &&
         IsReturnedAmount(field("m_oamount"), expected.total);
}

}  // namespace

const GatewayAdapter kNps = {.name = "nps", .fields = FormFields, .check_return = CheckReturnNPS};

}  // namespace kestrune
