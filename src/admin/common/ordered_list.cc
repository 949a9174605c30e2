/*
 * Keeps the rows of a table in order through the numbers in d_order, with d_id deciding between
 * equal ones. Each method of the list insists on an open transaction, because a position that was
 * read must still hold when the write that depends on it follows.
 */
#include "admin/common/ordered_list.h"

#include "platform/url.h"

namespace kestrune {

std::int64_t OrderedList::NextPosition(Database& db) const {
  db.RequireTransaction();
  return db.Int("select max(d_order) from ?", table_) + 1;
}

bool OrderedList::Move(Database& db, std::int64_t id, Direction direction,
                       const SqlText& among) const {
  db.RequireTransaction();
  const std::optional<DbRow> row = db.First("select d_order from ? where d_id = ?", table_, id);
  if (!row) return false;
  const std::int64_t position = row->Int("d_order");
  // The comparison is strict, so rows that share a position are not neighbours: among 2, 5, 5, 9 a
  // row at 5 swaps with 2 or with 9. The brackets keep an "or" inside `among` from escaping the
  // direction test.
  const std::optional<DbRow> neighbour = db.First(
      "select d_id, d_order from ? where (?) and ? limit 1", table_, among,
      direction == Direction::kUp ? Sql("d_order < ? order by d_order desc, d_id desc", position)
                                  : Sql("d_order > ? order by d_order, d_id", position));
  if (!neighbour) return false;
  db.Update(table_, id, {{"d_order", neighbour->Int("d_order")}});
  db.Update(table_, neighbour->id(), {{"d_order", position}});
  return true;
}

void OrderedList::Renumber(Database& db) const {
  db.RequireTransaction();
  std::int64_t position = 0;
  for (const DbRow& row : db.Query("select d_id, d_order from ? order by d_order, d_id", table_)) {
    // Positions 2, 5, 5 become 1, 2, 3. Rows that already have the right number are not written.
    if (row.Int("d_order") != ++position) db.Update(table_, row.id(), {{"d_order", position}});
  }
}

Html MoveArrows(std::string_view list_url, const DbRow& row) {
  const auto arrow = [&](std::string_view action, std::string_view title) {
    const std::string url =
        MakeUrl(list_url, {{"id", row.id()}, {"action", action}, {"order", row.Int("d_order")}});
    return Markup("<a href='{}'><img src='admin/{}.gif' border=0 alt='{}'></a>", url, action,
                  title);
  };
  return Markup("{} {}", arrow("up", "上移"), arrow("down", "下移"));
}

}  // namespace kestrune
