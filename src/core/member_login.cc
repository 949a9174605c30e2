/*
 * Hands back the session's member name, or writes the alert and redirect and ends the response, so
 * callers never see an empty name.
 */
#include "core/member_login.h"

#include "core/output.h"

namespace kestrune {

std::string RequireMember(RequestContext& ctx, std::string_view message) {
  std::string name = ctx.MemberName();
  if (!name.empty()) return name;
  WriteAlertAndRedirect(ctx, message, "?t=loginmain");
  ctx.response.End();
}

}  // namespace kestrune
