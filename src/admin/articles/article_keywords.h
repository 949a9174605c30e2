#pragma once

#include "core/request_context.h"

namespace kestrune {

// The keyword library of articles.
void AdminArticleKeyword(RequestContext& ctx);

}  // namespace kestrune
