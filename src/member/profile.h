#pragma once

#include "core/request_context.h"

namespace kestrune {

// What members keep of themselves. Each page shows its form and, with action=save, stores it.
void PageMemberInfo(RequestContext& ctx);
void PageMemberChangePwd(RequestContext& ctx);
void PageMemberReceiver(RequestContext& ctx);

}  // namespace kestrune
