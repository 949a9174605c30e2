// The actions of the article list and of the recycle bin that change articles in place.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// On the ticked articles of `selectdel`.
void AdminArticleDel(RequestContext& ctx);
void AdminArticleCheck(RequestContext& ctx);
void AdminArticleUncheck(RequestContext& ctx);
void AdminArticleSetTop(RequestContext& ctx);
void AdminArticleUnsetTop(RequestContext& ctx);
void AdminArticleSetRecommend(RequestContext& ctx);
void AdminArticleUnsetRecommend(RequestContext& ctx);
void AdminArticleDelRecycle(RequestContext& ctx);
void AdminArticleReback(RequestContext& ctx);

// On every live article, or on the whole bin.
void AdminArticleDelAll(RequestContext& ctx);
void AdminArticleCheckAll(RequestContext& ctx);
void AdminArticleEmpty(RequestContext& ctx);
void AdminArticleRebackAll(RequestContext& ctx);

// All articles of the chosen classes into one class: the form, and the move.
void AdminArticleMoveAll(RequestContext& ctx);
void AdminArticleSaveMove(RequestContext& ctx);

// The ticked articles into other classes. The first step asks for the classes, the second, with
// flag=1, moves or copies.
void AdminArticleMoveSome(RequestContext& ctx);
void AdminArticleCopySome(RequestContext& ctx);
void AdminArticleRecommendSome(RequestContext& ctx);

}  // namespace kestrune
