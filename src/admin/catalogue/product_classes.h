#pragma once

#include "core/request_context.h"

namespace kestrune {

// The tree of product classes, and the extra attributes that each gives its products.
void AdminClass(RequestContext& ctx);

}  // namespace kestrune
