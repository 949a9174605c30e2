// The frame of every console page, and who may see it.
#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kConsoleTitle[] = "Varnholt(Kestrune) - 后台管理";

void WriteAdminHead(RequestContext& ctx);
void WriteAdminFoot(RequestContext& ctx);

// Ends the response with a redirect to the login page unless an administrator is logged in.
void RequireAdministrator(RequestContext& ctx);

// The same, and to the error page unless that administrator holds the right. Rights are read anew
// each time, so a revocation takes effect at once. There is no super-user.
void CheckAdminRight(RequestContext& ctx, std::string_view right_code);

}  // namespace kestrune
