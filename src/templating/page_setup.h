// The values that every storefront request starts with.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// gs_file, gs_ext and gs_time.
void AddScriptValues(RequestContext& ctx);

// Makes the cached configuration the request's config() and offers it as g_ labels, all but the
// mail password and the card key.
void LoadConfigValues(RequestContext& ctx);

}  // namespace kestrune
