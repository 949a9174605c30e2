#pragma once

#include "templating/block.h"

namespace kestrune {

// The product `productid`, also when lists hide it. Counts the view.
void PageProductDetail(RequestContext& ctx);

// The saleable products related to the product `id`.
void BlockProductRelative(Block& block);

}  // namespace kestrune
