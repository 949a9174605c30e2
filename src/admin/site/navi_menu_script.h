#pragma once

#include "core/request_context.h"

namespace kestrune {

// Replaces the script that writes the menu into storefront pages as the hidden list `menu`. No
// change of the menu reaches the storefront before this action runs.
void AdminNaviMenuJs(RequestContext& ctx);

}  // namespace kestrune
