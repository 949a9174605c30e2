/*
 * Keeps the view and comment counters of products and articles. A view passes through a queue held
 * by the application, which calls back with a list of ids and the number of views to write for
 * them. Comment counts take no queue: they are recomputed from the comment rows.
 */
#include "core/counters.h"

#include <fmt/core.h>

#include <optional>

#include "core/view_queue.h"
#include "host/application.h"

namespace kestrune {
namespace {

// One statement, so that it cannot overwrite what another process has counted.
void WriteHits(RequestContext& ctx, SqlName table, const IdList& ids, std::int64_t views,
               std::optional<std::int64_t> hot_at) {
  // One moment serves for the period starts and for d_lastclicktime, so they cannot disagree
  // around midnight.
  const DateTime now = ctx.now();
  SqlText sql = Sql("update ? set d_clicktimes = d_clicktimes + ?", table, views);
  // A period counter starts over when the last view came before the period began. With 7 stored
  // and 2 to add, the day's counter becomes 9 if the last view was today, but 2 if it was
  // yesterday.
  const auto add_to_period = [&](SqlName counter, DateTime start) {
    sql.Append(", ? = case when d_lastclicktime < ? then 0 else ? end + ?", counter, start, counter,
               views);
  };
  add_to_period("d_dayclicktimes", now.StartOfDay());
  add_to_period("d_weekclicktimes", now.StartOfWeek());
  add_to_period("d_monthclicktimes", now.StartOfMonth());
  if (hot_at) {
    // The right side of an assignment sees the row as it was before the update, so the views are
    // added here again. With 98 stored, 2 new and a threshold of 100, the flag is set; below the
    // threshold it keeps its value.
    sql.Append(", d_hotflag = case when d_clicktimes + ? >= ? then 1 else d_hotflag end", views,
               *hot_at);
  }
  ctx.db().ExecuteWithoutSync(sql.Append(", d_lastclicktime = ? where d_id in ?", now, ids));
}

void CountHit(RequestContext& ctx, SqlName table, std::int64_t id,
              std::optional<std::int64_t> hot_at) {
  // Waiting with a connection in hand could leave none for the request that writes.
  ctx.db().Release();
  // The key carries the table name, so products and articles have separate queues and ids of one
  // table are not written to the other.
  ctx.application.Slot<ViewQueue>(ctx.Key("_Views_" + table.text()))
      .Add(id, [&](const IdList& ids, std::int64_t views) {
        // A page is read as well when its views cannot be stored, on a full disk say.
        try {
          WriteHits(ctx, table, ids, views, hot_at);
        } catch (const DbError& error) {
          fmt::print(stderr, "kestrune: views of {} not counted: {}\n", table.text(), error.what());
        }
      });
}

// Counting afresh, not stepping by one, makes a repeated call harmless.
void RecountComments(Database& db, SqlName items, SqlName comments, std::int64_t id) {
  db.Execute(
      "update ? set d_commentnum = (select count(*) from ? where d_infoid = ? and d_checked = 1)"
      " where d_id = ?",
      items, comments, id, id);
}

}  // namespace

void CountProductHit(RequestContext& ctx, std::int64_t product_id) {
  // Without a threshold the update leaves d_hotflag alone.
  CountHit(ctx, "Kestrune_Product", product_id, std::nullopt);
}

void CountArticleHit(RequestContext& ctx, std::int64_t article_id) {
  CountHit(ctx, "Kestrune_Article", article_id, ctx.config().Int("d_hotclick"));
}

void RecountProductComments(Database& db, std::int64_t product_id) {
  RecountComments(db, "Kestrune_Product", "Kestrune_ProductComment", product_id);
}

void RecountArticleComments(Database& db, std::int64_t article_id) {
  RecountComments(db, "Kestrune_Article", "Kestrune_ArticleComment", article_id);
}

}  // namespace kestrune
