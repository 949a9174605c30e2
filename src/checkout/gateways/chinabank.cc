// Gateway 1, ChinaBank.

#include "checkout/gateways/adapter.h"
#include "core/formats.h"

namespace kestrune {
namespace {

// Both date and time come from the moment, so each later second that ChooseOnlineNumber tries can
// give a new number.
std::string OnlineNumber(const GatewayPayment& pay, DateTime moment) {
  return FormatDateByPattern(moment, "yyyymmdd") + "-" + pay.account + "-" +
         FormatDateByPattern(moment, "hiiss");
}

GatewayFields FormFields(const RequestContext&, const GatewayPayment& pay) {
  // The "0" here is the v_moneytype posted below, and the two must change together.
  const std::string text = pay.amount + "0" + pay.online_number + pay.account + pay.return_url;
  return {{"v_mid", pay.account},
          {"v_oid", pay.online_number},
          {"v_amount", pay.amount},
          {"v_moneytype", "0"},
          {"v_md5info", ToUpper(HashMd5(text + pay.key))},
          {"v_url", pay.return_url}};
}

bool CheckReturnChinaBank(RequestContext& ctx, const ExpectedReturn& expected) {
  const auto field = [&](const char* name) { return ctx.request.Item(name); };
  // Status and amount touch in this text: "20" and "100.00" read as "20100.00". Accepting only a
  // status of exactly 20 fixes where the one ends and the other begins.
  const std::string text =
      field("v_oid") + field("v_pstatus") + field("v_amount") + field("v_moneytype");
  // The digest is compared in upper case, so a lower-case one fails.
  return IsSameSignature(field("v_md5str"), ToUpper(HashMd5(text + expected.key))) &&
         field("v_oid") == expected.online_number && IsReturnedStatus(field("v_pstatus"), 20) &&
         IsReturnedAmount(field("v_amount"), expected.total);
}

}  // namespace

const GatewayAdapter kChinaBank = {.name = "chinabank",
                                   .online_number = OnlineNumber,
                                   .fields = FormFields,
                                   .check_return = CheckReturnChinaBank};

}  // namespace kestrune
