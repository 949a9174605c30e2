#pragma once

#include "core/request_context.h"
#include "host/application.h"
#include "templating/block_cache.h"
#include "templating/caches.h"

namespace kestrune {

struct CachedConfig;
struct Scheme;

// All that the storefront keeps in memory for one site key.
struct SiteCaches {
  BlockCache& Blocks(ContentKind kind) { return blocks[static_cast<int>(kind)]; }

  Cached<CachedConfig> config;
  Cached<Scheme> scheme;
  Cached<DbRecordset> levels;

  // By ContentKind. Products and articles also change by being viewed and sold, so they expire.
  BlockCache blocks[4] = {BlockCache(true), BlockCache(true), BlockCache(false), BlockCache(false)};
};

SiteCaches& CachesOf(RequestContext& ctx);

}  // namespace kestrune
