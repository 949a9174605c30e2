#include "admin/articles/articles.h"

#include "admin/articles/article_actions.h"
#include "admin/articles/article_form.h"
#include "admin/articles/article_list.h"
#include "admin/articles/article_save.h"
#include "admin/articles/article_script.h"
#include "admin/articles/article_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "templating/caches.h"

namespace kestrune {

void AdminArticleAdd(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "文章管理>>新增文章", {{"新增文章", kArticleAddUrl}});
  if (ctx.AdminAction == "save") {
    AdminArticleAddSave(ctx);
    ClearBlockCacheByKind(ctx, ContentKind::kArticle);
  } else {
    AdminArticleAddForm(ctx);
  }
  WriteAdminFoot(ctx);
  WriteArticlePageScript(ctx, false);
}

void AdminArticle(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteArticleLocationBar(ctx);
  RunAction(ctx,
            {{"edit", AdminArticleEdit},
             {"update", AdminArticleUpdate},
             {"del", AdminArticleDel},
             {"delall", AdminArticleDelAll},
             {"moveall", AdminArticleMoveAll},
             {"savemove", AdminArticleSaveMove},
             {"check", AdminArticleCheck},
             {"uncheck", AdminArticleUncheck},
             {"checkall", AdminArticleCheckAll},
             {"settop", AdminArticleSetTop},
             {"unsettop", AdminArticleUnsetTop},
             {"setrecommend", AdminArticleSetRecommend},
             {"unsetrecommend", AdminArticleUnsetRecommend},
             {"recycle", AdminArticleRecycle},
             {"delrecycle", AdminArticleDelRecycle},
             {"empty", AdminArticleEmpty},
             {"reback", AdminArticleReback},
             {"rebackall", AdminArticleRebackAll},
             {"movesome", AdminArticleMoveSome},
             {"copysome", AdminArticleCopySome},
             {"recommendsome", AdminArticleRecommendSome}},
            AdminArticleList);
  ClearBlockCacheByKind(ctx, ContentKind::kArticle);
  WriteAdminFoot(ctx);
  WriteArticlePageScript(ctx, true);
}

}  // namespace kestrune
