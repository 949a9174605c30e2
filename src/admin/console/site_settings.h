#pragma once

#include "core/request_context.h"

namespace kestrune {

// The editor of the configuration row, on three tabs that `flag` chooses.
void AdminSet(RequestContext& ctx);

}  // namespace kestrune
