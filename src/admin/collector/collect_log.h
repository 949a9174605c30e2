#pragma once

#include "core/request_context.h"

namespace kestrune {

// The collection log, which is both the history and the work queue of collection runs, the run
// page that drives a run from the browser, and the run's two step requests.
void AdminArticleCollect(RequestContext& ctx);

}  // namespace kestrune
