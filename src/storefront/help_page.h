#pragma once

#include "core/request_context.h"

namespace kestrune {

// The help page `helpid`, or when that is no number the one named `key`.
void PageHelpDetail(RequestContext& ctx);

}  // namespace kestrune
