#pragma once

#include "core/request_context.h"

namespace kestrune {

// The members: finding them, approving, locking and deleting them, and editing one's record.
void AdminUser(RequestContext& ctx);

}  // namespace kestrune
