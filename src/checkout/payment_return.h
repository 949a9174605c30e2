#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Where gateways send buyers back and deliver their notices. Finds the order or deposit, has the
// return checked, and books it once. Whatever is not booked is redirected to the shop's front page
// without a word, so a forger learns nothing.
void PagePayOk(RequestContext& ctx);

// The page that the return address shows. The return is booked even when the scheme lacks it.
inline constexpr std::string_view kPaymentReturnPage = "payok";

}  // namespace kestrune
