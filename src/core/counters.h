// View and comment counters of products and articles. An unknown id changes nothing.
#pragma once

#include <cstdint>

#include "core/request_context.h"

namespace kestrune {

// Counts one view, in all and for the day, week and month. An article turns hot at the configured
// number of views. Not inside a transaction.
void CountProductHit(RequestContext& ctx, std::int64_t product_id);
void CountArticleHit(RequestContext& ctx, std::int64_t article_id);

// Sets d_commentnum to the number of approved comments.
void RecountProductComments(Database& db, std::int64_t product_id);
void RecountArticleComments(Database& db, std::int64_t article_id);

}  // namespace kestrune
