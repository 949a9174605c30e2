#pragma once

#include "core/request_context.h"

namespace kestrune {

// The rules by which an order's total earns a gift.
void AdminGift(RequestContext& ctx);

}  // namespace kestrune
