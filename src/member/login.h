#pragma once

#include "core/request_context.h"

namespace kestrune {

// The login form; a member who is logged in goes on to the member home.
void PageLoginMain(RequestContext& ctx);

// Keeps the member's name, level, e-mail address and telephone in the session as they are now.
void DoLoginCheck(RequestContext& ctx);

// Ends the whole session, with an administrator's login in the same browser.
void DoLogout(RequestContext& ctx);

void PageMemberHome(RequestContext& ctx);

}  // namespace kestrune
