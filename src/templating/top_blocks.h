// Lists that any page can show, chosen and sorted by the block's parameters. The first `move` rows
// are skipped.
#pragma once

#include "templating/block.h"

namespace kestrune {

// `num` counts the products shown.
void BlockProductTop(Block& block);

// `num` counts the skipped articles too.
void BlockArticleTop(Block& block);

}  // namespace kestrune
