#pragma once

#include "core/request_context.h"

namespace kestrune {

// The messages between the shop and its members.
void AdminOnlineMsg(RequestContext& ctx);

}  // namespace kestrune
