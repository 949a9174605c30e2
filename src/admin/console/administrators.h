#pragma once

#include "core/request_context.h"

namespace kestrune {

// The console's accounts and the rights granted to each.
void AdminManager(RequestContext& ctx);

}  // namespace kestrune
