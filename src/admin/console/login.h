#pragma once

#include "core/request_context.h"

namespace kestrune {

// The door of the console: the login form, its check, and the logout.
void AdminLogin(RequestContext& ctx);

}  // namespace kestrune
