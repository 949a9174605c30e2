// Products and articles both have classes, keywords and comments. This is all that differs.
#pragma once

#include <cstdint>
#include <string>

#include "core/counters.h"
#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {

struct StorefrontItemKind {
  // The id that the request names, in `productid` or `articleid`. Refuses what is no number.
  std::int64_t RequestedId(const RequestContext& ctx) const {
    return OrRefuse(ParseInteger(SafeRequestText(ctx.Param(std::string(word) + "id"))));
  }

  // Url("detail", 7) is "?t=productdetail&productid=7".
  std::string Url(const char* page, std::int64_t id) const {
    return std::string("?t=") + word + page + "&" + word + "id=" + std::to_string(id);
  }

  const char* word;
  SqlName items;
  SqlName classes;
  SqlName keywords;
  SqlName comments;
  const char* name_column;
  const char* name_key;
  SqlName listed_name;  // the two columns as the kind's list query calls them
  SqlName listed_keywords;
  const char* comment_block;
  const char* comment_prefix;
  void (*recount_comments)(Database&, std::int64_t);
};

inline constexpr StorefrontItemKind kProductItems = {
    .word = "product",
    .items = "Kestrune_Product",
    .classes = "Kestrune_ProductClass",
    .keywords = "Kestrune_Keyword",
    .comments = "Kestrune_ProductComment",
    .name_column = "d_name",
    .name_key = "name",
    .listed_name = "p.d_name",
    .listed_keywords = "p.d_keyword",
    .comment_block = "productcommentlist",
    .comment_prefix = "pm_",
    .recount_comments = RecountProductComments,
};

inline constexpr StorefrontItemKind kArticleItems = {
    .word = "article",
    .items = "Kestrune_Article",
    .classes = "Kestrune_ArticleClass",
    .keywords = "Kestrune_ArticleKeyword",
    .comments = "Kestrune_ArticleComment",
    .name_column = "d_title",
    .name_key = "title",
    .listed_name = "a.d_title",
    .listed_keywords = "a.d_keyword",
    .comment_block = "articlecommentlist",
    .comment_prefix = "am_",
    .recount_comments = RecountArticleComments,
};

}  // namespace kestrune
