// The cards of card goods. A product's d_stock moves with the number of its unsold cards.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Adds one unsold card per line that is not blank and raises the product's stock by as many, as
// part of the caller's transaction.
void AddCards(RequestContext& ctx, std::int64_t product_id, std::string_view lines);

// The console page that lists, adds, corrects and deletes the cards of the product `productid`.
void AdminProductVirtual(RequestContext& ctx);

}  // namespace kestrune
