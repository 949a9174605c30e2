#pragma once

#include "core/request_context.h"

namespace kestrune {

// The manufacturers that products can name.
void AdminManufacturer(RequestContext& ctx);

}  // namespace kestrune
