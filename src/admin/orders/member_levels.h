#pragma once

#include "core/request_context.h"

namespace kestrune {

// The member levels: their discounts, price names, upgrade thresholds, order minimums and gifts.
void AdminUserLevel(RequestContext& ctx);

}  // namespace kestrune
