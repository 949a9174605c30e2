// An item's meta and relation keywords: its own, or those of the library that its name contains.
#pragma once

#include "core/paged_query.h"
#include "storefront/item_kind.h"
#include "templating/block.h"

namespace kestrune {

// Sets gt_title, and gt_metakey and gt_metadesc where the item has something to say.
void SetItemMetaValues(RequestContext& ctx, const StorefrontItemKind& kind, const DbRow& item);

// At most `num` of the candidates that share a relation keyword with the item `id`, both parameters
// of the block.
DbRecordset FindRelatedItems(Block& block, const StorefrontItemKind& kind,
                             const PagedQuery& candidates);

}  // namespace kestrune
