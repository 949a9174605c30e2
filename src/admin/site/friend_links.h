#pragma once

#include "core/request_context.h"

namespace kestrune {

// The links to other sites that the storefront's link block shows.
void AdminFriendLink(RequestContext& ctx);

}  // namespace kestrune
