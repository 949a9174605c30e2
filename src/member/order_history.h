#pragma once

#include "templating/block.h"

namespace kestrune {

// The member's orders, newest first. With action=cancel, cancels one that is still new.
void PageMemberOrderList(RequestContext& ctx);
void BlockMemberOrderList(Block& block);

// The member's order whose number is `orderid`.
void PageMemberOrderDetail(RequestContext& ctx);

}  // namespace kestrune
