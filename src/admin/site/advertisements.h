#pragma once

#include "core/request_context.h"

namespace kestrune {

// Advertisements, and the scripts js/ad/CODE.js through which templates show them.
void AdminAD(RequestContext& ctx);

}  // namespace kestrune
