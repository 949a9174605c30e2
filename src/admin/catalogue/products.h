#pragma once

#include "core/request_context.h"

namespace kestrune {

// The form for a new product, and its save.
void AdminProductAdd(RequestContext& ctx);

// The product list, with the edit form and the batch actions.
void AdminProduct(RequestContext& ctx);

}  // namespace kestrune
