#include "admin/catalogue/product_search.h"

#include "admin/common/class_choice.h"
#include "admin/common/inputs.h"
#include "core/validators.h"
#include "platform/url.h"

namespace kestrune {

ProductSearch::ProductSearch(RequestContext& ctx)
    : db_(ctx.db()),
      title_(SafeRequestText(ctx.Param("qtitle"))),
      class_id_(SafeRequestText(ctx.Param("qclass"))) {}

Html ProductSearch::Inputs() const {
  return Markup("商品名称：{} 分类：{}", TextInput("qtitle", title_, 15),
                BuildClassFilterSelect(db_, kProductClassTree, class_id_));
}

SqlText ProductSearch::Condition() const {
  SqlText condition = title_.empty() ? Sql("1 = 1") : Sql("d_name like ?", Containing(title_));
  if (!class_id_.empty()) {
    condition.Append(" and ?", InClassSubtree(db_, kProductClassTree, class_id_));
  }
  return condition;
}

std::string ProductSearch::AddTo(std::string_view url) const {
  return MakeUrl(url, {{"qtitle", title_}, {"qclass", class_id_}});
}

}  // namespace kestrune
