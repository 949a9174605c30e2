#pragma once

#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kLogInToAct[] = "提示：请先登陆再操作！";
inline constexpr char kLogInToEnter[] = "提示：请先登陆再进入！";

// The logged-in member's name. Anyone else gets the message and the login page, and the response
// ends.
std::string RequireMember(RequestContext& ctx, std::string_view message = kLogInToAct);

}  // namespace kestrune
