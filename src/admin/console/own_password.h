#pragma once

#include "core/request_context.h"

namespace kestrune {

// Lets the administrator who is logged in change their password.
void AdminChangePassword(RequestContext& ctx);

}  // namespace kestrune
