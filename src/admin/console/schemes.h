#pragma once

#include "core/request_context.h"

namespace kestrune {

// The template schemes, and which of them the storefront uses.
void AdminTemplate(RequestContext& ctx);

}  // namespace kestrune
