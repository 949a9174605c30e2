#pragma once

#include "core/request_context.h"

namespace kestrune {

// The collection projects: the rules for reading other sites, and the trial of those rules.
void AdminArticleCollectSet(RequestContext& ctx);

}  // namespace kestrune
