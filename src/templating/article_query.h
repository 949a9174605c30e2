// How the storefront reads articles: rows of Kestrune_Article with their class's name as
// d_classname. An article whose class is gone is never found.
#pragma once

#include <cstdint>
#include <optional>

#include "templating/item_filter.h"

namespace kestrune {

// The article, published or not.
std::optional<DbRow> FindArticle(Database& db, std::int64_t id);

// Approved and not in the recycle bin.
bool IsPublished(const DbRow& article);

// Those articles, newest first. " and ..." may be appended to `from`; the article is "a".
PagedQuery PublishedArticles();

// The same, narrowed by keyword, author, recommend, hot, top, pic, prefix and day and to the
// class's subtree, and sorted by order. Pinned articles come first unless usetop is "0".
FilteredQuery SelectArticles(const RequestContext& ctx, const std::optional<DbRow>& article_class,
                             const FilterSource& source);

}  // namespace kestrune
