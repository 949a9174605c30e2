// The last two steps of checkout. The commit trusts nothing of the preview: it checks and prices
// the order again.
#pragma once

#include "core/request_context.h"

namespace kestrune {

void PageOrderPreview(RequestContext& ctx);
void PageOrderOk(RequestContext& ctx);

}  // namespace kestrune
