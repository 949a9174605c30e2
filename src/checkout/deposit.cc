/*
 * Turns a member's top-up into a pending row of Kestrune_Prepay with a gateway form, and later
 * books the paid row to the member's account. The input is checked before the transaction starts,
 * and the row is inserted with d_checkflag 0 in the same transaction that chose its online number.
 * CreditDeposit sets the flag to 1 and books the money, but does not look at the flag first, so
 * the caller must pass a row that has not been credited yet.
 */
#include "checkout/deposit.h"

#include "checkout/buyer.h"
#include "checkout/fees.h"
#include "checkout/gateway.h"
#include "checkout/settlement.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/member_login.h"
#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {
namespace {

struct DepositRequest {
  std::int64_t gateway_id;
  Money amount;
  GatewayPayer payer;
};

// Above 0 and in whole cents: a gateway could neither take nor report anything else.
std::optional<Money> ParseDepositAmount(std::string_view text) {
  const std::optional<Money> amount = Money::Parse(text);
  // Comparing the text with its two-decimal form finds digits beyond the cent: "10.5" equals 10.50
  // and passes, while "10.005" differs from either neighbouring cent and is refused.
  if (!amount || *amount <= Money() || ParseNumber(text) != ParseNumber(amount->ToFixed())) {
    return std::nullopt;
  }
  return amount;
}

DepositRequest ReadDepositRequest(const RequestContext& ctx) {
  // Braced initializers run in order, so a missing gateway is reported before a bad amount, and
  // both before the payer's details. Address and postcode come from the shop's configuration, not
  // from the member.
  DepositRequest request = {
      .gateway_id = OrRefuse(ParseInteger(ctx.Param("d_type")), "提示：支付方式不能为空！"),
      .amount = OrRefuse(ParseDepositAmount(ctx.Param("d_amount")), "提示：金额请填写数字！"),
      .payer = {.name = ctx.Param("d_truename"),
                .address = ctx.config().Text("d_address"),
                .postcode = ctx.config().Text("d_postcode"),
                .tel = ctx.Param("d_tel"),
                .email = ctx.Param("d_email")}};
  const GatewayPayer& payer = request.payer;
  if (payer.name.empty()) Refuse("提示：姓名不能为空！");
  if (!payer.email.empty() && !IsValidEmail(payer.email)) Refuse("提示：Email格式不对！");
  // One way to reach the payer is enough, but an email that is given must be valid even when there
  // is a telephone number.
  if (payer.email.empty() && payer.tel.empty()) Refuse("提示：电话和Email不能同时为空！");
  return request;
}

}  // namespace

void PageMemberPrepayOk(RequestContext& ctx) {
  RequireMember(ctx);
  const auto [gateway_id, amount, payer] = ReadDepositRequest(ctx);

  // Must be open before OpenGatewayPayment, which requires it, and must last until the insert that
  // takes the online number.
  Transaction tx(ctx.db());
  const DbRow gateway = OrRefuse(FindEnabledGateway(ctx.db(), gateway_id), "提示：支付ID错误！");
  const DbRow member = LoadBuyingMember(ctx).value();
  const Money fee = GetGatewayFee(ctx, gateway, amount);
  // The payer bears the fee. A deposit of 100 with a fee of 1 asks the gateway for 101, and the
  // row keeps all three amounts.
  const GatewayPayment payment =
      OpenGatewayPayment(ctx, gateway, MakeOrderNumber(ctx), amount + fee, payer);
  ctx.db().Insert("Kestrune_Prepay", {{"d_payid", gateway.id()},
                                      {"d_payname", gateway.Text("d_name")},
                                      {"d_onlineorderno", payment.online_number},
                                      {"d_orderid", payment.order.number},
                                      {"d_username", member.Text("d_name")},
                                      {"d_addtime", ctx.now()},
                                      {"d_truename", payer.name},
                                      {"d_tel", payer.tel},
                                      {"d_email", payer.email},
                                      {"d_deposit", amount},
                                      {"d_payfee", fee},
                                      {"d_totalmoney", amount + fee},
                                      {"d_checkflag", 0}});
  tx.Commit();

  ctx.values.Set("payname", gateway.Text("d_name"));
  ctx.values.Set("money", FormatAmount(amount));
  ctx.values.Set("payfee", FormatAmount(fee));
  ctx.values.SetLines("name", payer.name);
  ctx.values.SetLines("email", payer.email);
  ctx.values.SetLines("tel", payer.tel);
  ctx.values.Set("payform", BuildGatewayForm(ctx, payment));
}

void CreditDeposit(RequestContext& ctx, const DbRow& deposit) {
  const std::string subject = "订单号为：" + deposit.Text("d_orderid");
  ctx.db().Update("Kestrune_Prepay", deposit.id(), {{"d_checkflag", 1}});
  // The whole payment is credited and the fee then taken off as an entry of its own: 101 in and 1
  // out leave 100.
  BookMoney(ctx, {.member = deposit.Text("d_username"),
                  .type = MoneyEntryType::kDeposit,
                  .add = deposit.Amount("d_totalmoney"),
                  .reason = subject + "的网上预付记录",
                  .operator_name = kAutomaticOperator});
  // Without a fee there is no second entry.
  if (deposit.Amount("d_payfee") == Money()) return;
  BookMoney(ctx, {.member = deposit.Text("d_username"),
                  .type = MoneyEntryType::kSpending,
                  .minus = deposit.Amount("d_payfee"),
                  .reason = subject + "支付手续费",
                  .operator_name = kAutomaticOperator});
}

}  // namespace kestrune
