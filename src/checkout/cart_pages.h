// The ways in which a visitor changes the cart.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// Asks for a product's options; one without any goes straight on to be added.
void PageCartAdd(RequestContext& ctx);
void PageCartAddSave(RequestContext& ctx);

void DoCartDel(RequestContext& ctx);
void DoCartEmpty(RequestContext& ctx);
void DoCartModi(RequestContext& ctx);

}  // namespace kestrune
