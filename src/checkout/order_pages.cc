#include "checkout/order_pages.h"

#include "checkout/fees.h"
#include "checkout/order_commit.h"
#include "core/formats.h"

namespace kestrune {
namespace {

enum class CheckoutMode { kPreview, kCommit };

void ShowRequest(RequestContext& ctx, const OrderRequest& request) {
  Dictionary& values = ctx.values;
  values.Set("rname", request.name);
  values.Set("raddress", request.address);
  values.Set("remail", request.email);
  values.Set("rpostcode", request.postcode);
  values.Set("rtel", request.tel);
  values.Set("rmemo", request.memo);
  values.Set("payid", request.pay_id);
  values.Set("deliverid", request.deliver_id);
  values.Set("invoiceflag", request.invoice_flag);
  values.Set("invoiceflagvalue", request.wants_invoice() ? "是" : "否");
  values.Set("invoiceheader", request.invoice_header);
  values.Set("previewform", BuildPreviewForm(request));
}

void ShowQuote(RequestContext& ctx, const OrderQuote& quote) {
  ShowRequest(ctx, quote.request);
  Dictionary& values = ctx.values;
  values.Set("totaltrueprice", FormatAmount(quote.cart.goods));
  values.Set("totalweight", quote.weight);
  values.Set("totalwb", quote.cart.points);
  values.Set("wbgived", quote.cart.points_given);
  values.Set("payname", quote.payment.name);
  values.Set("payfee", FormatAmount(quote.payment.fee));
  values.Set("delivername", quote.delivery.name);
  values.Set("deliverfee", FormatAmount(quote.delivery.fee));
  values.SetLines("giftname", quote.gift ? quote.gift->Text("d_name") : "");
  values.Set("giftfee", FormatAmount(quote.gift_fee));
  values.Set("giftweight", RoundWeight(quote.gift_weight()));
  values.Set("invoicefee", FormatAmount(quote.invoice_fee));
  values.Set("sum", FormatAmount(quote.total()));

  ctx.flags.Set("invoice", ctx.config().Flag("d_invoiceflag"));
  ctx.flags.Set("gift", quote.gift.has_value());
  ctx.flags.Set("payonline", quote.payment_type == kPayPrepaid ? 2 : quote.gateway ? 1 : 0);
}

void RunCheckout(RequestContext& ctx, CheckoutMode mode) {
  const OrderRequest request = ReadOrderRequest(ctx);
  if (mode == CheckoutMode::kPreview) return ShowQuote(ctx, QuoteOrder(ctx, request));

  Transaction tx(ctx.db());
  const OrderQuote quote = QuoteOrder(ctx, request);
  const PlacedOrder order = CommitOrder(ctx, quote);
  tx.Commit();

  WriteCartCookie(ctx, {});
  ShowQuote(ctx, quote);
  ctx.values.Set("orderid", order.id);
  ctx.values.Set("ordernumber", order.number);
  ctx.values.Set("payform", order.payment ? BuildGatewayForm(ctx, *order.payment) : Html());
  ctx.flags.Set("stocklack", order.lacks_cards);
}

}  // namespace

void PageOrderPreview(RequestContext& ctx) { RunCheckout(ctx, CheckoutMode::kPreview); }

void PageOrderOk(RequestContext& ctx) { RunCheckout(ctx, CheckoutMode::kCommit); }

}  // namespace kestrune
