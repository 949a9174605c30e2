#pragma once

#include "core/request_context.h"

namespace kestrune {

// The page script of the article form `form1`. With the batch actions it also holds the
// checkAction of the article lists, which posts their form `delform`.
void WriteArticlePageScript(RequestContext& ctx, bool with_batch_actions);

}  // namespace kestrune
