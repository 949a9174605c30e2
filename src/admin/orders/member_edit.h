// One member's record in the console.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// The form of the member named by `name`.
void AdminUserEdit(RequestContext& ctx);

// Stores the posted record of the member `id`. A new name takes the member's orders, ledgers,
// messages and the rest along.
void AdminUserUpdate(RequestContext& ctx);

}  // namespace kestrune
