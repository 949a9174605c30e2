#pragma once

#include "core/request_context.h"

namespace kestrune {

// The form for a new article.
void AdminArticleAddForm(RequestContext& ctx);

// The same form, filled from the article `id` and posted to the update.
void AdminArticleEdit(RequestContext& ctx);

}  // namespace kestrune
