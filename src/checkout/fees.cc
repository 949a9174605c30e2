#include "checkout/fees.h"

#include <algorithm>

#include "core/formats.h"
#include "platform/number.h"

namespace kestrune {
namespace {

// amount * factor / divisor, cut off at Money's last digit. Rounding there and again to the cent
// would turn 0.00495 into 0.01.
Money Share(Money amount, double factor, double divisor = 1) {
  constexpr std::int64_t kGuardDigits = 10000;
  return Money::FromUnits((amount * kGuardDigits).Scaled(factor, divisor).units() / kGuardDigits);
}

}  // namespace

Money RoundCharge(const RequestContext& ctx, Money amount) {
  return RoundPrice(ctx, amount).Rounded(2);
}

double RoundWeight(double kilograms) {
  // By way of the decimal text, in which 1.015 really is a half.
  const std::optional<Decimal> decimal = Decimal::Parse(FormatNumber(kilograms));
  const std::optional<std::int64_t> hundredths = decimal ? decimal->Round(2) : std::nullopt;
  if (!hundredths) throw Overflow();
  return static_cast<double>(*hundredths) / 100;
}

Money GetGatewayFee(const RequestContext& ctx, const DbRow& gateway, Money amount) {
  return RoundCharge(ctx,
                     std::max(Share(amount, gateway.Real("d_rate"), 100), gateway.Amount("d_min")));
}

Money GetDeliveryFee(const RequestContext& ctx, const DbRow& method, double kilograms) {
  const double excess = std::max(kilograms - method.Real("d_startweight"), 0.0);
  return RoundCharge(ctx, method.Amount("d_startfee") + Share(method.Amount("d_unitfee"), excess));
}

Money GetInvoiceFee(const RequestContext& ctx, Money goods_total) {
  return RoundCharge(ctx, Share(goods_total, ctx.config().Real("d_invoicerate"), 100));
}

}  // namespace kestrune
