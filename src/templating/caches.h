// Emptying what the storefront keeps in memory. A console page that changes the source calls these
// after its commit; the next storefront request loads anew.
#pragma once

#include "core/request_context.h"

namespace kestrune {

enum class ContentKind { kProduct, kArticle, kLink, kAnnounce };

void ClearBlockCacheByKind(RequestContext& ctx, ContentKind kind);

// Rendered blocks show settings, scheme paths and level prices, so these three drop them too.
void ClearConfigCache(RequestContext& ctx);
void ClearTemplateCache(RequestContext& ctx);
void ClearLevelCache(RequestContext& ctx);

void ClearAllCaches(RequestContext& ctx);

}  // namespace kestrune
