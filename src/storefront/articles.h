// Browsing, searching and reading articles.
#pragma once

#include "templating/block.h"

namespace kestrune {

// The published articles of the class `classid` or of all classes, filtered, sorted and paged.
void PageArticleList(RequestContext& ctx);
void BlockArticleList(Block& block);

// The page of a class with subclasses. It reads no articles: it publishes the class and the
// request's filters for the template to hand to its blocks.
void PageArticleSub(RequestContext& ctx);

// The article `articleid`. Only an administrator sees one that is not published. Counts the view.
void PageArticleDetail(RequestContext& ctx);

// The published articles that share a keyword with the article `id`, that one included.
void BlockArticleRelative(Block& block);

}  // namespace kestrune
