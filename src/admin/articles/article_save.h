#pragma once

#include "core/request_context.h"

namespace kestrune {

// Adds the posted article, unapproved.
void AdminArticleAddSave(RequestContext& ctx);

// Rewrites the article `id` from the posted form, approved and live.
void AdminArticleUpdate(RequestContext& ctx);

}  // namespace kestrune
