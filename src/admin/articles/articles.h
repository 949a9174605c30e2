#pragma once

#include "core/request_context.h"

namespace kestrune {

// The form for a new article, and its save.
void AdminArticleAdd(RequestContext& ctx);

// The article list with its batch actions, the edit form and the recycle bin.
void AdminArticle(RequestContext& ctx);

}  // namespace kestrune
