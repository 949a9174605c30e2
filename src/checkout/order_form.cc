#include "checkout/order_form.h"

#include "checkout/buyer.h"
#include "checkout/fees.h"
#include "checkout/gifts.h"
#include "core/formats.h"

namespace kestrune {
namespace {

// What the page found out, for its blocks.
struct OrderFormState {
  CartTotals totals;
  std::optional<DbRow> member;
};

// Renders the methods with the values that all kinds share and those that `fill` adds.
template <typename Fill>
void RenderMethods(Block& block, const std::string& prefix, const SqlText& from, const Fill& fill) {
  block.RenderRows(block.ctx.db().Query("select * from ? order by d_id", from),
                   [&](const DbRow& method, Row& row) {
                     row.values.Set(prefix + "row", row.number);
                     row.values.Set(prefix + "id", method.id());
                     row.values.SetLines(prefix + "name", method.Text("d_name"));
                     row.values.SetLines(prefix + "desc", method.Text("d_desc"));
                     fill(method, row.values);
                   });
}

}  // namespace

void PageOrderForm(RequestContext& ctx) {
  ctx.HandledBlocks = {"orderreceiver", "payoffline", "payonline", "payother", "orderdeliver"};
  const CartTotals totals = SumCart(ctx, RequireFilledCart(ctx));
  const DbRow level = OrRefuse(ctx.db().Find("Kestrune_UserLevel", ctx.VisitorLevelId));
  const std::optional<DbRow> member = LoadBuyingMember(ctx);
  CheckCartLimits(totals, level, member);
  ctx.Scratch<OrderFormState>() = {totals, member};

  ctx.flags.Set("gift",
                level.Flag("d_giftflag") && !FindEarnedGifts(ctx.db(), totals.goods).empty());
  ctx.flags.Set("invoice", ctx.config().Flag("d_invoiceflag"));
  ctx.values.Set("invoicefee", FormatAmount(GetInvoiceFee(ctx, totals.goods)));
}

void BlockOrderReceiver(Block& block) {
  constexpr std::pair<const char*, const char*> kColumns[] = {{"or_receiver", "d_receiver"},
                                                              {"or_email", "d_receiveemail"},
                                                              {"or_tel", "d_receivetel"},
                                                              {"or_address", "d_receiveaddress"},
                                                              {"or_postcode", "d_receivepostcode"}};
  const std::optional<DbRow>& member = block.ctx.Scratch<OrderFormState>().member;
  Row row = block.NewRow();
  for (const auto& [key, column] : kColumns)
    row.values.Set(key, member ? member->Text(column) : "");
  block.Render(row);
}

void BlockPayOffline(Block& block) {
  RenderMethods(block, "payoff_", Sql("Kestrune_PayOffline"), [](const DbRow&, Dictionary&) {});
}

void BlockPayOnline(Block& block) {
  RequestContext& ctx = block.ctx;
  const Money goods_total = ctx.Scratch<OrderFormState>().totals.goods;
  const auto fill = [&](const DbRow& gateway, Dictionary& values) {
    values.Set("payon_code", gateway.Text("d_code"));
    values.Set("payon_min", FormatPrice(ctx, gateway.Amount("d_min")));
    values.Set("payon_rate", gateway.Real("d_rate"));
    values.Set("payon_payfee", FormatAmount(GetGatewayFee(ctx, gateway, goods_total)));
  };
  RenderMethods(block, "payon_", Sql("Kestrune_PayOnline where d_enabledflag = 1"), fill);
}

void BlockPayOther(Block& block) {
  const auto fill = [&](const DbRow& method, Dictionary& values) {
    values.Set("payother_fee", FormatPrice(block.ctx, method.Amount("d_fee")));
  };
  RenderMethods(block, "payother_", Sql("Kestrune_PayOther"), fill);
}

void BlockOrderDeliver(Block& block) {
  RequestContext& ctx = block.ctx;
  const double weight = RoundWeight(ctx.Scratch<OrderFormState>().totals.weight);
  const auto fill = [&](const DbRow& method, Dictionary& values) {
    values.Set("de_startfee", FormatPrice(ctx, method.Amount("d_startfee")));
    values.Set("de_startweight", method.Real("d_startweight"));
    values.Set("de_unitfee", FormatPrice(ctx, method.Amount("d_unitfee")));
    values.Set("de_payfee", FormatAmount(GetDeliveryFee(ctx, method, weight)));
  };
  RenderMethods(block, "de_", Sql("Kestrune_Deliver"), fill);
}

}  // namespace kestrune
