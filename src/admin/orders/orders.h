#pragma once

#include "core/request_context.h"

namespace kestrune {

// The console's orders: the list with its search, an order's page with its save and the pop-ups
// that mail the cards of virtual goods.
void AdminOrder(RequestContext& ctx);

}  // namespace kestrune
