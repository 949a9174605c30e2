#include "storefront/articles.h"

#include "storefront/class_page.h"
#include "storefront/item_keywords.h"
#include "templating/article_query.h"
#include "templating/article_row.h"
#include "templating/list_paging.h"

namespace kestrune {

void PageArticleList(RequestContext& ctx) {
  FilteredQuery list =
      SelectArticles(ctx, LoadRequestedClass(ctx, kArticleItems, "pc"), RequestFilters(ctx));
  list.filters.emplace_back("usetop", TextFilter(ctx.Param("usetop")));
  LoadListPage(ctx, "articlelist", 18, ListLinkBase(ctx, list.filters), list.query);

  EchoFilters(ctx, TextFilter, {"order", "keyword", "author", "usetop"});
  EchoFilters(ctx, FlagFilter, {"recommend", "hot", "top", "pic"});
  EchoFilters(ctx, NumberFilter, {"prefix"});
  const std::string days = NumberFilter(ctx.Param("day"));
  ctx.values.Set("day", days.empty() ? "0" : days);
}

void BlockArticleList(Block& block) {
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& article, Row& row) {
    SetArticleRow(block.ctx, article, row);
    row.flags.Set("rows", NumberListRow(block.ctx, "a_", row));
  });
}

void PageArticleSub(RequestContext& ctx) {
  LoadRequestedClass(ctx, kArticleItems);
  EchoFilters(ctx, TextFilter, {"keyword", "author"});
  EchoFilters(ctx, FlagFilter, {"recommend", "hot", "top", "pic"});
  EchoFilters(ctx, NumberFilter, {"prefix", "order", "move"});
}

void PageArticleDetail(RequestContext& ctx) {
  const DbRow article = OrRefuse(FindArticle(ctx.db(), kArticleItems.RequestedId(ctx)));
  if (!IsPublished(article) && ctx.AdminName().empty()) Refuse();
  SetArticlePage(ctx, article);
  SetItemMetaValues(ctx, kArticleItems, article);
  CountArticleHit(ctx, article.id());
}

void BlockArticleRelative(Block& block) {
  block.RenderRows(FindRelatedItems(block, kArticleItems, PublishedArticles()),
                   [&](const DbRow& article, Row& row) { SetArticleRow(block.ctx, article, row); });
}

}  // namespace kestrune
