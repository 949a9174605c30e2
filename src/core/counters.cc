#include "core/counters.h"

namespace kestrune {
namespace {

// One statement, so that simultaneous views cannot overwrite each other.
void CountHit(RequestContext& ctx, SqlName table, std::int64_t id, const SqlText& also_set) {
  const DateTime now = ctx.now();
  const auto period = [](SqlName counter, DateTime start) {
    return Sql("? = case when d_lastclicktime < ? then 1 else ? + 1 end", counter, start, counter);
  };
  ctx.db().ExecuteWithoutSync(Sql(
      "update ? set d_clicktimes = d_clicktimes + 1, ?, ?, ?, d_lastclicktime = ?? where d_id = ?",
      table, period("d_dayclicktimes", now.StartOfDay()),
      period("d_weekclicktimes", now.StartOfWeek()),
      period("d_monthclicktimes", now.StartOfMonth()), now, also_set, id));
}

void RecountComments(Database& db, SqlName items, SqlName comments, std::int64_t id) {
  db.Execute(
      "update ? set d_commentnum = (select count(*) from ? where d_infoid = ? and d_checked = 1)"
      " where d_id = ?",
      items, comments, id, id);
}

}  // namespace

void CountProductHit(RequestContext& ctx, std::int64_t product_id) {
  CountHit(ctx, "Kestrune_Product", product_id, {});
}

void CountArticleHit(RequestContext& ctx, std::int64_t article_id) {
  CountHit(ctx, "Kestrune_Article", article_id,
           Sql(", d_hotflag = case when d_clicktimes + 1 >= ? then 1 else d_hotflag end",
               ctx.config().Int("d_hotclick")));
}

void RecountProductComments(Database& db, std::int64_t product_id) {
  RecountComments(db, "Kestrune_Product", "Kestrune_ProductComment", product_id);
}

void RecountArticleComments(Database& db, std::int64_t article_id) {
  RecountComments(db, "Kestrune_Article", "Kestrune_ArticleComment", article_id);
}

}  // namespace kestrune
