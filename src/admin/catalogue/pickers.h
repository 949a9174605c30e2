#pragma once

#include "core/request_context.h"

namespace kestrune {

// A pop-up window that puts the ids of ticked products into a field of its opener.
void AdminSelectProduct(RequestContext& ctx);

// The same for classes without subclasses.
void AdminSelectClass(RequestContext& ctx);

}  // namespace kestrune
