#pragma once

#include "templating/block.h"

namespace kestrune {

// Puts the product `productid` on the member's list, once however often it is added.
void DoMemberFavoAdd(RequestContext& ctx);

// The member's favourites at the member's prices, on sale or not. With action=del, first removes
// the favourite `favoid`.
void PageMemberFavoList(RequestContext& ctx);
void BlockMemberFavoList(Block& block);

}  // namespace kestrune
