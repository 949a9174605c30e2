/*
 * Lets a request pass if the session holds a member name, and otherwise ends it at the login page.
 */
#include "core/member_guard.h"

#include "core/output.h"

namespace kestrune {

void RequireMemberLogin(RequestContext& ctx, std::string_view message) {
  if (!ctx.MemberName().empty()) return;
  WriteAlertAndRedirect(ctx, message, "?t=loginmain");
  ctx.response.End();
}

}  // namespace kestrune
