#include "checkout/order_commit.h"

#include "checkout/settlement.h"

namespace kestrune {
namespace {

std::int64_t InsertOrder(RequestContext& ctx, const OrderQuote& quote, const PlacedOrder& placed) {
  const OrderRequest& request = quote.request;
  const auto of_member = [&](const char* column) {
    return quote.member ? quote.member->Text(column) : "";
  };
  const DateTime now = ctx.now();
  return ctx.db().Insert("Kestrune_Order",
                         {{"d_orderid", placed.number},
                          {"d_onlineorderno", placed.payment ? placed.payment->online_number : ""},
                          {"d_state", kOrderNew},
                          {"d_addtime", now},
                          {"d_lastdotime", now},
                          {"d_username", of_member("d_name")},
                          {"d_useremail", of_member("d_email")},
                          {"d_usertel", of_member("d_tel")},
                          {"d_receiver", request.name},
                          {"d_receiveemail", request.email},
                          {"d_receivetel", request.tel},
                          {"d_receivepostcode", request.postcode},
                          {"d_receiveaddress", request.address},
                          {"d_memo", request.memo},
                          {"d_totalmoney", quote.total()},
                          {"d_productmoney", quote.cart.goods + quote.gift_fee},
                          {"d_totalnum", quote.cart.quantity},
                          {"d_weight", quote.weight},
                          {"d_usewb", quote.cart.points},
                          {"d_givewbnum", quote.cart.points_given},
                          {"d_paytype", quote.payment_type},
                          {"d_payid", quote.payment.id},
                          {"d_payname", quote.payment.name},
                          {"d_payfee", quote.payment.fee},
                          {"d_deliverid", quote.delivery.id},
                          {"d_delivername", quote.delivery.name},
                          {"d_deliverfee", quote.delivery.fee},
                          {"d_invoiceflag", request.wants_invoice()},
                          {"d_invoiceheader", request.invoice_header},
                          {"d_invoicefee", quote.invoice_fee}});
}

// A line keeps its own copy of the product's description, which may change or go later.
void InsertLine(Database& db, std::int64_t order_id, const DbRow& product, Fields fields) {
  fields.insert(fields.end(), {{"d_orderid", order_id},
                               {"d_productid", product.id()},
                               {"d_productcode", product.Text("d_code")},
                               {"d_productname", product.Text("d_name")},
                               {"d_productunit", product.Text("d_unit")},
                               {"d_productweight", product.Real("d_weight")}});
  db.Insert("Kestrune_OrderDetail", fields);
}

void InsertLines(Database& db, std::int64_t order_id, const OrderQuote& quote) {
  for (const CartRow& row : quote.rows) {
    const bool in_points = row.is_points_line();
    InsertLine(db, order_id, row.product,
               {{"d_propertyname", row.option_text},
                {"d_productnum", row.quantity},
                {"d_price", in_points ? Money() : row.price},
                {"d_wbflag", in_points},
                {"d_wbnum", in_points ? row.product.Int("d_wbnum") : 0},
                {"d_givewbnum", row.product.Int("d_wbgived")},
                {"d_sendflag", 0},
                {"d_entityflag", row.product.Int("d_entityflag")}});
  }
  if (quote.gift) {
    InsertLine(db, order_id, *quote.gift,
               {{"d_productnum", 1}, {"d_price", quote.gift_fee}, {"d_giftflag", 1}});
  }
}

}  // namespace

PlacedOrder CommitOrder(RequestContext& ctx, const OrderQuote& quote) {
  const OrderNumber number = MakeOrderNumber(ctx);
  PlacedOrder placed = {.number = number.number};
  if (quote.gateway) {
    const OrderRequest& request = quote.request;
    placed.payment = OpenGatewayPayment(ctx, *quote.gateway, number, quote.total(),
                                        {.name = request.name,
                                         .address = request.address,
                                         .postcode = request.postcode,
                                         .tel = request.tel,
                                         .email = request.email,
                                         .comment = request.memo});
  }
  placed.id = InsertOrder(ctx, quote, placed);
  InsertLines(ctx.db(), placed.id, quote);
  if (quote.payment_type == kPayPrepaid) {
    placed.lacks_cards =
        !SettleFromBalance(ctx, ctx.db().Find("Kestrune_Order", placed.id).value());
  }
  return placed;
}

}  // namespace kestrune
