#pragma once

#include "core/request_context.h"

namespace kestrune {

// The keyword library of products.
void AdminKeyword(RequestContext& ctx);

}  // namespace kestrune
