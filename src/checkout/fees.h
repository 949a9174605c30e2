// What an order is charged. The order form, the preview, the commit and deposits all ask here, so
// the amount shown is the amount taken. Every result is a whole number of cents.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// The amount at the configured price precision, and never finer than a cent.
Money RoundCharge(const RequestContext& ctx, Money amount);

// To two decimals, a half going to the even digit.
double RoundWeight(double kilograms);

// The gateway's percentage of the amount, or its minimum.
Money GetGatewayFee(const RequestContext& ctx, const DbRow& gateway, Money amount);

// The start fee, and the unit fee in proportion to the weight beyond the start weight.
Money GetDeliveryFee(const RequestContext& ctx, const DbRow& method, double kilograms);

Money GetInvoiceFee(const RequestContext& ctx, Money goods_total);

}  // namespace kestrune
