#pragma once

#include "core/request_context.h"

namespace kestrune {

// Stores a new product with its cards, bundle members and level discounts: all or nothing.
void AdminProductAddSave(RequestContext& ctx);

// Rewrites the product `id`. Its kind and its cards stay as they are.
void AdminProductUpdate(RequestContext& ctx);

}  // namespace kestrune
