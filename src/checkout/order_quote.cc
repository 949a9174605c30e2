#include "checkout/order_quote.h"

#include <map>

#include "checkout/buyer.h"
#include "checkout/fees.h"
#include "checkout/gateway.h"
#include "checkout/gifts.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr char kBadPayment[] = "提示：支付ID错误！";

// One product may stand in several rows, with different options.
void CheckStock(const CartRows& rows) {
  std::map<std::int64_t, std::int64_t> wanted;
  for (const CartRow& row : rows) {
    const DbRow& product = row.product;
    const std::int64_t quantity = wanted[product.id()] += row.quantity;
    if (quantity > product.Int("d_stock") && product.Int("d_stockorderflag") == 0) {
      Refuse("提示：商品" + product.Text("d_name") + "库存不足！");
    }
  }
}

void QuotePayment(RequestContext& ctx, OrderQuote& quote) {
  const std::vector<std::string> parts = Split(quote.request.pay_id, "-");
  const std::int64_t type = OrRefuse(ParseInteger(parts[0]), kBadPayment);
  const std::int64_t id = OrRefuse(ParseInteger(parts[1]), kBadPayment);
  switch (type) {
    case kPayPrepaid:
      quote.payment = {id, "预付款支付"};
      break;
    case kPayOffline: {
      const DbRow method = OrRefuse(ctx.db().Find("Kestrune_PayOffline", id), kBadPayment);
      quote.payment = {id, method.Text("d_name")};
      break;
    }
    case kPayOnline:
      quote.gateway = OrRefuse(FindEnabledGateway(ctx.db(), id), kBadPayment);
      quote.payment = {id, quote.gateway->Text("d_name"),
                       GetGatewayFee(ctx, *quote.gateway, quote.cart.goods)};
      break;
    case kPayOther: {
      const DbRow method = OrRefuse(ctx.db().Find("Kestrune_PayOther", id), kBadPayment);
      quote.payment = {id, method.Text("d_name"), RoundCharge(ctx, method.Amount("d_fee"))};
      break;
    }
    default:
      Refuse(kBadPayment);
  }
  quote.payment_type = static_cast<PaymentType>(type);
}

QuotedMethod QuoteDelivery(RequestContext& ctx, std::string_view id, double weight) {
  const DbRow method =
      OrRefuse(ctx.db().Find("Kestrune_Deliver", ParsePositiveInt(id, 0)), "提示：配送ID错误！");
  return {method.id(), method.Text("d_name"), GetDeliveryFee(ctx, method, weight)};
}

}  // namespace

OrderQuote QuoteOrder(RequestContext& ctx, const OrderRequest& request) {
  const DbRow level = OrRefuse(ctx.db().Find("Kestrune_UserLevel", ctx.VisitorLevelId),
                               "提示：获取用户等级表信息出现错误！");
  if (!request.gift_id.empty() && !level.Flag("d_giftflag")) Refuse("提示：本等级不能获得赠品！");

  OrderQuote quote = {.request = request, .rows = RequireFilledCart(ctx)};
  CheckStock(quote.rows);
  quote.cart = SumCart(ctx, quote.rows);
  quote.member = LoadBuyingMember(ctx);
  CheckCartLimits(quote.cart, level, quote.member);

  if (!request.gift_id.empty()) {
    quote.gift =
        RequireEarnedGift(ctx.db(), ParsePositiveInt(request.gift_id, 0), quote.cart.goods);
    quote.gift_fee = RoundCharge(ctx, quote.gift->Amount("d_additionalprice"));
  }
  QuotePayment(ctx, quote);
  const double weight = RoundWeight(quote.cart.weight) + quote.gift_weight();
  quote.weight = RoundWeight(weight);
  quote.delivery = QuoteDelivery(ctx, request.deliver_id, weight);
  if (request.wants_invoice()) quote.invoice_fee = GetInvoiceFee(ctx, quote.cart.goods);

  const Money total = quote.total();
  const Money balance = quote.member ? quote.member->Amount("d_rmbbalance") : Money();
  if (quote.payment_type == kPayPrepaid && total > balance) {
    Refuse("提示：您预付款余额不够支付,请在线先存款！");
  }
  return quote;
}

}  // namespace kestrune
