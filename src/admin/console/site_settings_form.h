#pragma once

#include "core/request_context.h"

namespace kestrune {

// The form of tab "1", "2" or "3"; nothing for any other. Stored secrets are never shown.
void AdminSetForm(RequestContext& ctx);

}  // namespace kestrune
