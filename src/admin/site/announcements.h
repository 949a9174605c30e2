#pragma once

#include "core/request_context.h"

namespace kestrune {

// The shop's announcements.
void AdminAnnounce(RequestContext& ctx);

}  // namespace kestrune
