#pragma once

#include "core/request_context.h"

namespace kestrune {

// Browsing and deleting uploaded files, and the clean-up of those that nothing refers to.
void AdminUploadFile(RequestContext& ctx);

}  // namespace kestrune
