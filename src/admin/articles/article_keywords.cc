/*
 * Runs the shared keyword manager on the article keyword table, with its own address and title and
 * bad lists ignored.
 */
#include "admin/articles/article_keywords.h"

#include "admin/common/keyword_library.h"

namespace kestrune {

void AdminArticleKeyword(RequestContext& ctx) {
  ManageKeywords(ctx, {.list_url = "?m=admin_articlekeyword",
                       .location = "文章管理>>关键字库管理",
                       .table = "Kestrune_ArticleKeyword",
                       .ignores_bad_lists = true});
}

}  // namespace kestrune
