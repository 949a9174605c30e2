// Visitors' comments on products and articles. Only approved ones are shown, newest first.
#pragma once

#include "templating/block.h"

namespace kestrune {

// Stores a comment on the item `productid` or `articleid` and leads to the item's comments.
void DoProductCommentSave(RequestContext& ctx);
void DoArticleCommentSave(RequestContext& ctx);

// That item's comments, a page at a time.
void PageProductCommentList(RequestContext& ctx);
void PageArticleCommentList(RequestContext& ctx);
void BlockProductCommentList(Block& block);
void BlockArticleCommentList(Block& block);

// The latest comments on the product `id`, or without it on all products.
void BlockProductCommentTop(Block& block);

}  // namespace kestrune
