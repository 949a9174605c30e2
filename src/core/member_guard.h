#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// Ends the response with the message and a move to the login page unless a member is logged in.
void RequireMemberLogin(RequestContext& ctx, std::string_view message = "提示：请先登陆再操作！");

}  // namespace kestrune
