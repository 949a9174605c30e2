// Blocks that show the cart and a product's options, on any page.
#pragma once

#include "templating/block.h"

namespace kestrune {

void BlockCartList(Block& block);
void BlockCartStat(Block& block);

// One drop-down list per choosable column of the product `id`.
void BlockProductGroup(Block& block);

// The members of the bundle `id` that need a choice.
void BlockProductSeries(Block& block);

}  // namespace kestrune
