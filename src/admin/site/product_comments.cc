#include "admin/site/product_comments.h"

#include "admin/common/comment_moderation.h"
#include "core/counters.h"

namespace kestrune {

void AdminComment(RequestContext& ctx) {
  ModerateComments(ctx, {.list_url = "?m=admin_comment",
                         .location = "信息管理>>商品评论管理",
                         .title_heading = "商品标题",
                         .comments = "Kestrune_ProductComment",
                         .items = "Kestrune_Product",
                         .title_column = "d_name",
                         .recount = RecountProductComments});
}

}  // namespace kestrune
