#pragma once

#include "core/request_context.h"

namespace kestrune {

// Reports on the machine and on what this program can do there. Changes nothing.
void AdminServerCheck(RequestContext& ctx);

}  // namespace kestrune
