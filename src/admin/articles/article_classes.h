#pragma once

#include "core/request_context.h"

namespace kestrune {

// The tree of article classes.
void AdminArticleClass(RequestContext& ctx);

}  // namespace kestrune
