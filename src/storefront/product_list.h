// Browsing and searching products.
#pragma once

#include "templating/block.h"

namespace kestrune {

// The saleable products of the class `classid` or of the whole shop, filtered, sorted and paged.
void PageProductList(RequestContext& ctx);
void BlockProductList(Block& block);

// The page of a class with subclasses. It reads no products: it publishes the class and the
// request's filters for the template to hand to its blocks.
void PageProductSub(RequestContext& ctx);

// The search form.
void PageProductQueryAdv(RequestContext& ctx);

}  // namespace kestrune
