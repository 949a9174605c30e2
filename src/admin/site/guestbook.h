#pragma once

#include "core/request_context.h"

namespace kestrune {

// Answering and deleting guestbook messages.
void AdminFeedback(RequestContext& ctx);

}  // namespace kestrune
