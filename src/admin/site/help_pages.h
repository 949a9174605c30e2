#pragma once

#include "core/request_context.h"

namespace kestrune {

// The help pages, in the order in which the storefront lists them.
void AdminHelp(RequestContext& ctx);

}  // namespace kestrune
