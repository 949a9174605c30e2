/*
 * Finds the site's caches and empties them. Clearing settings, scheme or levels also drops the
 * blocks of every kind, while ClearBlockCacheByKind drops those of one kind and leaves the sources
 * alone.
 */
#include "templating/caches.h"

#include "templating/site_caches.h"

namespace kestrune {
namespace {

template <typename T>
void ClearWithBlocks(RequestContext& ctx, Cached<T>& cache) {
  // The source goes first. Were the blocks emptied before it, a request starting in between could
  // render from the old source and store the result.
  cache.Clear(ctx.application);
  for (BlockCache& blocks : CachesOf(ctx).blocks) blocks.Clear(ctx.application);
}

}  // namespace

SiteCaches& CachesOf(RequestContext& ctx) {
  // Asked for by every cached block; the application's lock is taken once per request.
  auto& caches = ctx.Scratch<SiteCaches*>();
  if (!caches) caches = &ctx.application.Slot<SiteCaches>(ctx.Key("_Caches"));
  return *caches;
}

void ClearBlockCacheByKind(RequestContext& ctx, ContentKind kind) {
  CachesOf(ctx).Blocks(kind).Clear(ctx.application);
}

void ClearConfigCache(RequestContext& ctx) { ClearWithBlocks(ctx, CachesOf(ctx).config); }

void ClearTemplateCache(RequestContext& ctx) { ClearWithBlocks(ctx, CachesOf(ctx).scheme); }

void ClearLevelCache(RequestContext& ctx) { ClearWithBlocks(ctx, CachesOf(ctx).levels); }

void ClearAllCaches(RequestContext& ctx) {
  ClearConfigCache(ctx);
  ClearTemplateCache(ctx);
  ClearLevelCache(ctx);
}

}  // namespace kestrune
