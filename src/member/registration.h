#pragma once

#include "core/request_context.h"

namespace kestrune {

// The registration form.
void PageRegister2(RequestContext& ctx);

// Stores the new member with the points gifts and sends the configured mails. It logs nobody in.
void PageRegister3(RequestContext& ctx);

// The link in the verification mail, which approves a member who waits for approval.
void DoRegVerify(RequestContext& ctx);

}  // namespace kestrune
