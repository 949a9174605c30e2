/*
 * Runs the shared comment moderation on article comments, naming the comment and article tables,
 * the title column and the function that recounts an article's comments, with the filter by class
 * turned on.
 */
#include "admin/articles/article_comments.h"

#include "admin/common/comment_moderation.h"
#include "core/counters.h"

namespace kestrune {

void AdminArticleComment(RequestContext& ctx) {
  ModerateComments(ctx, {.list_url = "?m=admin_articlecomment",
                         .location = "信息管理>>文章评论管理",
                         .title_heading = "文章标题",
                         .comments = "Kestrune_ArticleComment",
                         .items = "Kestrune_Article",
                         .title_column = "d_title",
                         .recount = RecountArticleComments,
                         .filters_by_class = true});
}

}  // namespace kestrune
