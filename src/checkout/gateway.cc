/*
 * Runs the steps that all gateways share and leaves the differences to the adapter chosen by the
 * gateway's id. A payment starts with FindEnabledGateway, which turns away ids without an adapter;
 * the later steps dereference the adapter unchecked and rely on that. OpenGatewayPayment then
 * fills in the payment, and BuildGatewayForm renders it. CheckGatewayReturn stands apart and does
 * its own check of the id.
 */
#include "checkout/gateway.h"

#include "checkout/gateways/adapter.h"
#include "core/site_address.h"

namespace kestrune {
namespace {

constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

const GatewayAdapter* FindAdapter(std::int64_t id) {
  // The position is the id: d_id 1 takes the first entry and 10 the last. Reordering the entries
  // would send existing rows to another gateway's adapter.
  static constexpr const GatewayAdapter* kAdapters[] = {
      &kChinaBank, &kAlipay, &kWestPay,  &kCNCard, &kIps,
      &kNps,       &k99bill, &kGateway8, &kAllBuy, &kIPay};
  return id >= 1 && id <= std::ssize(kAdapters) ? kAdapters[id - 1] : nullptr;
}

bool IsOnlineNumberTaken(Database& db, const std::string& number) {
  return db.Exists("select 1 from Kestrune_Order where d_onlineorderno = ?", number) ||
         db.Exists("select 1 from Kestrune_Prepay where d_onlineorderno = ?", number);
}

// Numbers made from the time of day repeat, so that time runs ahead until the number is free.
std::string ChooseOnlineNumber(RequestContext& ctx, const GatewayPayment& payment) {
  const auto make = FindAdapter(payment.gateway_id)->online_number;
  // An order number used as it is gets no test against the tables here.
  if (!make) return payment.order.number;
  const DateTime now = ctx.now();
  for (std::int64_t ahead = 0; ahead < kSecondsPerDay; ++ahead) {
    std::string number = make(payment, now.PlusSeconds(ahead));
    if (!IsOnlineNumberTaken(ctx.db(), number)) return number;
  }
  Refuse("提示：该支付方式暂时无法使用，请选择其他支付方式！");
}

}  // namespace

std::optional<DbRow> FindEnabledGateway(Database& db, std::int64_t id) {
  if (!FindAdapter(id)) return std::nullopt;
  return db.First("select * from Kestrune_PayOnline where d_id = ? and d_enabledflag = 1", id);
}

GatewayPayment OpenGatewayPayment(RequestContext& ctx, const DbRow& gateway,
                                  const OrderNumber& order, Money total,
                                  const GatewayPayer& payer) {
  // Nothing reserves the number until the caller inserts its row, so the search and the insert
  // belong to one transaction.
  ctx.db().RequireTransaction();
  GatewayPayment payment = {
      .gateway_id = gateway.id(),
      .account = gateway.Text("d_code"),
      .key = gateway.Text("d_encryptcode"),
      .amount = total.ToFixed(),
      .order = order,
      .return_url = GetSiteBaseUrl(ctx) + "PayOk." + ctx.values.Get("gs_ext").ToText(),
      .payer = payer};
  // Comes last because the adapters build the number from the account and order set above.
  payment.online_number = ChooseOnlineNumber(ctx, payment);
  return payment;
}

Html BuildGatewayForm(const RequestContext& ctx, const GatewayPayment& payment) {
  const GatewayAdapter& adapter = *FindAdapter(payment.gateway_id);
  std::string url = GetGatewaySetting(ctx, adapter, "payment_url", PlaceholderUrl(adapter));
  if (adapter.account_ends_url) url += payment.account;

  Html form = Markup("<form name='payform' method=post action='{}'>", url);
  for (const auto& [name, value] : adapter.fields(ctx, payment)) {
    form.Append("<input type=hidden name='{}' value=\"{}\">", name, value);
  }
  return form.Append("</form>");
}

bool CheckGatewayReturn(RequestContext& ctx, std::int64_t gateway_id,
                        const ExpectedReturn& expected) {
  // An unknown id proves nothing and counts as a failed return.
  const GatewayAdapter* adapter = FindAdapter(gateway_id);
  // Anyone can sign with the empty key.
  if (!adapter || (adapter->signs_returns && expected.key.empty())) return false;
  return adapter->check_return(ctx, expected);
}

}  // namespace kestrune
