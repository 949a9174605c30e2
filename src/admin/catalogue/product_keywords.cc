#include "admin/catalogue/product_keywords.h"

#include "admin/common/keyword_library.h"

namespace kestrune {

void AdminKeyword(RequestContext& ctx) {
  ManageKeywords(ctx, {.list_url = "?m=admin_keyword",
                       .location = "商品管理>>关键字库管理",
                       .table = "Kestrune_Keyword"});
}

}  // namespace kestrune
