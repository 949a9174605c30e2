// The page on which a buyer names the consignee and chooses how to receive and pay, and its blocks.
#pragma once

#include "templating/block.h"

namespace kestrune {

void PageOrderForm(RequestContext& ctx);

// The member's usual consignee; empty values for a guest.
void BlockOrderReceiver(Block& block);

// The methods on offer, each with what it would cost for this cart.
void BlockPayOffline(Block& block);
void BlockPayOnline(Block& block);
void BlockPayOther(Block& block);
void BlockOrderDeliver(Block& block);

}  // namespace kestrune
