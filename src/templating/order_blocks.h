// What an order contains. These blocks show any order that their parameter `oid` names, so a
// template must fill it from a value that its page has checked, never from the request.
#pragma once

#include "templating/block.h"

namespace kestrune {

// The order's lines; `eflag` and `sflag` keep only physical or card lines, sent or unsent ones.
void BlockOrderDetail(Block& block);

// The cards of the product `pid` that were handed out for the order.
void BlockProductVirtual(Block& block);

}  // namespace kestrune
