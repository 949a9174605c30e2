#pragma once

#include "core/request_context.h"

namespace kestrune {

// Sets PageContent and PageType from the current scheme's page named PageKey, else from its page
// "default", and adds the gt_ values. The scheme is read, its includes expanded and its pages
// parsed once, then cached.
void LoadTemplatePage(RequestContext& ctx);

}  // namespace kestrune
