#pragma once

#include "core/request_context.h"

namespace kestrune {

// Moderation of the comments on articles.
void AdminArticleComment(RequestContext& ctx);

}  // namespace kestrune
