#pragma once

#include "core/request_context.h"

namespace kestrune {

// Moderation of the comments on products.
void AdminComment(RequestContext& ctx);

}  // namespace kestrune
