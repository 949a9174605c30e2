#pragma once

#include "core/request_context.h"

namespace kestrune {

// The record of successful logins to the console.
void AdminLoginLog(RequestContext& ctx);

}  // namespace kestrune
