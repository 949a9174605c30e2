// The labels and flags that one article (see article_query.h) gives a template.
#pragma once

#include "templating/block.h"

namespace kestrune {

// For a page about one article: the values id, title, content and so on, and the flags.
void SetArticlePage(RequestContext& ctx, const DbRow& article);

// For a row of a list: the same values as a_id, a_title and so on, with a_row and the flags.
void SetArticleRow(const RequestContext& ctx, const DbRow& article, Row& row);

}  // namespace kestrune
