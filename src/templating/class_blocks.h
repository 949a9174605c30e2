// Blocks that show the product and article class trees.
#pragma once

#include "templating/block.h"

namespace kestrune {

// The children of the class `pid`. A tag cannot hold one of its own name, so each block has a twin
// with another prefix for the second level.
void BlockProductClass(Block& block);     // pc_
void BlockProductClassSub(Block& block);  // pcs_
void BlockArticleClass(Block& block);     // ac_
void BlockArticleClassSub(Block& block);  // acs_

// The whole tree as <option> elements, with the class `cid` selected.
void BlockProductClassOption(Block& block);
void BlockArticleClassOption(Block& block);

// A search field for each searchable attribute of the product class `cid`.
void BlockProductClassAttach(Block& block);

}  // namespace kestrune
