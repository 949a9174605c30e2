#pragma once

#include "templating/block.h"

namespace kestrune {

// The member's money ledger, newest first.
void PageMemberAccountList(RequestContext& ctx);
void BlockMemberAccountList(Block& block);

// The same for points.
void PageMemberWBList(RequestContext& ctx);
void BlockMemberWBList(Block& block);

}  // namespace kestrune
