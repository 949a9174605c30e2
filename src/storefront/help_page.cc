#include "storefront/help_page.h"

#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {
namespace {

std::optional<DbRow> FindRequestedHelp(RequestContext& ctx) {
  if (const std::string id = ctx.Param("helpid"); IsNumeric(id)) {
    return ctx.db().Find("Kestrune_Help", ParseInteger(id).value_or(0));
  }
  const std::string key = SafeRequestText(ctx.Param("key"));
  if (key.empty()) return std::nullopt;
  return ctx.db().First("select * from Kestrune_Help where d_key = ? order by d_id limit 1", key);
}

}  // namespace

void PageHelpDetail(RequestContext& ctx) {
  const DbRow help = OrRefuse(FindRequestedHelp(ctx), "提示：参数错误");
  ctx.values.Set("id", help.id());
  ctx.values.Set("title", help.Text("d_title"));
  ctx.values.Set("content", help.StoredHtml("d_content"));
  ctx.values.Set("addtime", help.Date("d_addtime"));
  ctx.values.Set("order", help.Int("d_order"));
  ctx.values.Set("key", help.Text("d_key"));
}

}  // namespace kestrune
