/*
 * Works out the visitor's level and puts its discount and labels into the request. Both public
 * functions read the levels through one cached recordset. LoadVisitorLevel has to run before
 * rendering, since product blocks are cached by VisitorLevelId.
 */
#include "templating/visitor_level.h"

#include <algorithm>

#include "platform/number.h"
#include "templating/site_caches.h"

namespace kestrune {
namespace {

// The sort order decides which level FindLevelId meets first when several share a role.
std::shared_ptr<const DbRecordset> BuildLevelCache(RequestContext& ctx) {
  return CachesOf(ctx).levels.Get(ctx.began, [&] {
    return ctx.db().Query("select * from Kestrune_UserLevel order by d_order, d_id");
  });
}

}  // namespace

void LoadVisitorLevel(RequestContext& ctx) {
  const std::string member = ctx.MemberName();
  ctx.VisitorLevelId = member.empty() ? FindLevelId(ctx, kGuestLevel)
                                      : ParseInteger(ctx.SessionValue(kMemberLevelKey)).value_or(0);
  const auto levels = BuildLevelCache(ctx);
  const auto level = std::ranges::find(*levels, ctx.VisitorLevelId, &DbRow::id);
  const bool known = level != levels->end();
  // An id that matches no level, including the 0 from an unreadable session value, gets 10 and an
  // empty price name.
  ctx.VisitorDiscount = known ? level->Real("d_discount") : 10;

  ctx.values.Set("gu_price", known ? level->Text("d_pricename") : "");
  ctx.values.Set("gu_name", member);
  ctx.values.Set("gu_email", ctx.SessionValue(kMemberEmailKey));
  ctx.values.Set("gu_tel", ctx.SessionValue(kMemberTelKey));
}

std::int64_t FindLevelId(RequestContext& ctx, LevelRole role) {
  const auto levels = BuildLevelCache(ctx);
  for (const DbRow& level : *levels) {
    if (level.Int("d_sysflag") == role) return level.id();
  }
  return 0;
}

}  // namespace kestrune
