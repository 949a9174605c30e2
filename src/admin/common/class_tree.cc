/*
 * Keeps a forest of classes in one table, in an order where each row is followed by its
 * descendants. Swap, Move, Delete and Flatten load the table into an Outline, change the order or
 * the levels of its lines in memory, and let Store write back the rows whose tree columns differ.
 * Insert adjusts the affected rows by direct updates instead, so both routes have to agree on what
 * the columns mean. All of these changes demand an open transaction, since a forest written
 * halfway would mislead the next call.
 */
#include "admin/common/class_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <vector>

#include "core/refusal.h"

namespace kestrune {
namespace {

// The order of the lines and their levels say all there is to say about a forest. A change
// rearranges them in memory; Store derives the tree columns anew.
class Outline {
 public:
  // The level is a copy that may change, while `stored` keeps the loaded values for Store to
  // compare with.
  struct Line {
    DbRow stored;
    std::int64_t level;
  };
  using Iterator = std::vector<Line>::iterator;

  Outline(Database& db, const ClassTree& tree) : db_(db), table_(tree.table()) {
    for (const DbRow& row : tree.Rows(db)) lines.push_back({row, row.Int("d_level")});
  }

  Iterator Find(std::int64_t id) {
    const auto line = std::ranges::find(lines, id, [](const Line& l) { return l.stored.id(); });
    if (line == lines.end()) Refuse();
    return line;
  }

  Iterator EndOfSubtree(Iterator top) {
    // Descendants follow their row with greater levels, so the first line that is not deeper ends
    // the subtree. With levels 0, 1, 2, 1 the subtree of the second line ends at the fourth. `top`
    // must be a line, not end().
    return std::find_if(top + 1, lines.end(), [&](const Line& l) { return l.level <= top->level; });
  }

  // Writes the rows whose place has changed.
  void Store() {
    std::vector<std::int64_t> ancestors;
    for (auto line = lines.begin(); line != lines.end(); ++line) {
      // Cuts the stack to the line's ancestors. For ids 5, 8, 9, 7 at levels 0, 1, 2, 1, the last
      // line cuts 5, 8, 9 down to 5, so 7 gets parent 5 and path "5,7,". A level may exceed the
      // one before by 1 at most, or resize would fill the gap with id 0.
      ancestors.resize(line->level);
      const std::int64_t parent = ancestors.empty() ? 0 : ancestors.back();
      ancestors.push_back(line->stored.id());
      const Fields place = {{"d_pid", parent},
                            {"d_rootid", ancestors.front()},
                            {"d_level", line->level},
                            {"d_order", line - lines.begin() + 1},
                            {"d_child", EndOfSubtree(line) - line - 1},
                            {"d_path", fmt::format("{},", fmt::join(ancestors, ","))}};
      // The comparison is with the rows as loaded, and `stored` is not refreshed, so an Outline is
      // good for one Store.
      const auto is_stored = [&](const auto& f) { return line->stored[f.first] == f.second; };
      if (!std::ranges::all_of(place, is_stored)) db_.Update(table_, line->stored.id(), place);
    }
  }

  std::vector<Line> lines;

 private:
  Database& db_;
  const SqlName table_;
};

void AppendIds(IdList& ids, Outline::Iterator first, Outline::Iterator last) {
  for (; first != last; ++first) ids.push_back(first->stored.id());
}

}  // namespace

DbRecordset ClassTree::Rows(Database& db) const {
  // The id settles the order should two rows share a position.
  return db.Query(
      "select d_id, d_name, d_pid, d_rootid, d_level, d_order, d_child, d_path from ?"
      " order by d_order, d_id",
      table_);
}

IdList ClassTree::Subtrees(Database& db, const IdList& ids) const {
  Outline outline(db, *this);
  IdList members;
  for (const std::int64_t id : ids) {
    // An id that lies below another one in `ids` is listed again with that one's subtree.
    const auto top = outline.Find(id);
    AppendIds(members, top, outline.EndOfSubtree(top));
  }
  return members;
}

// Imports add rows by the hundred, so this one does without reading the whole outline.
std::int64_t ClassTree::Insert(Database& db, std::int64_t parent_id, Fields fields) const {
  db.RequireTransaction();
  std::optional<DbRow> parent;
  std::int64_t position = OrderedList(table_).NextPosition(db);
  if (parent_id != 0) {
    parent = OrRefuse(db.Find(table_, parent_id));
    const std::int64_t at = parent->Int("d_order");
    position = at + parent->Int("d_child") + 1;
    // A row covers the positions d_order to d_order + d_child, so those that cover `at` are the
    // parent and its ancestors. With a parent at 3 that has 2 descendants, a root at 1 with 4
    // gains one, a leaf at 2 does not, and the new row goes to 3 + 2 + 1 = 6.
    db.Execute("update ? set d_child = d_child + 1 where d_order <= ? and d_order + d_child >= ?",
               table_, at, at);
    db.Execute("update ? set d_order = d_order + 1 where d_order >= ?", table_, position);
  }
  fields.insert(fields.end(), {{"d_pid", parent_id},
                               {"d_level", parent ? parent->Int("d_level") + 1 : 0},
                               {"d_order", position}});
  const std::int64_t id = db.Insert(table_, fields);
  // The path ends in the row's own id, and a top row is its own root, so both wait until the
  // insert has returned the id.
  db.Update(table_, id,
            {{"d_rootid", parent ? parent->Int("d_rootid") : id},
             {"d_path", fmt::format("{}{},", parent ? parent->Text("d_path") : "", id)}});
  return id;
}

bool ClassTree::Swap(Database& db, std::int64_t id, Direction direction) const {
  db.RequireTransaction();
  Outline outline(db, *this);
  auto upper = outline.Find(id);
  auto lower = upper;
  if (direction == Direction::kUp) {
    // Steps back over the deeper lines, which belong to the sibling above. For a first child the
    // walk ends at the parent, whose lower level makes the check below return false.
    do {
      if (upper == outline.lines.begin()) return false;
    } while ((--upper)->level > lower->level);
  } else {
    lower = outline.EndOfSubtree(upper);
    if (lower == outline.lines.end()) return false;
  }
  if (upper->level != lower->level) return false;
  std::rotate(upper, lower, outline.EndOfSubtree(lower));
  outline.Store();
  return true;
}

void ClassTree::Move(Database& db, std::int64_t id, std::int64_t target_id) const {
  db.RequireTransaction();
  Outline outline(db, *this);
  const auto first = outline.Find(id);
  const auto last = outline.EndOfSubtree(first);
  auto destination = outline.lines.end();
  // Moving a row of level 2 below a target of level 0 shifts its subtree by -2 + 0 + 1 = -1;
  // moving it to the top shifts it by -2.
  std::int64_t shift = -first->level;
  if (target_id != 0) {
    const auto target = outline.Find(target_id);
    if (first <= target && target < last) Refuse("提示：不能指定该分类的下级分类作为所属分类！");
    destination = target + 1;
    shift += target->level + 1;
  }
  for (Outline::Line& line : std::span(first, last)) line.level += shift;
  // The target is outside the subtree, so the destination is never within it: it lies at or before
  // `first`, or at or after `last`. Each case rotates the other way round.
  if (destination <= first) {
    std::rotate(destination, first, last);
  } else {
    std::rotate(first, last, destination);
  }
  outline.Store();
}

IdList ClassTree::Delete(Database& db, std::int64_t id) const {
  db.RequireTransaction();
  Outline outline(db, *this);
  const auto first = outline.Find(id);
  const auto last = outline.EndOfSubtree(first);
  IdList deleted;
  AppendIds(deleted, first, last);
  db.Execute("delete from ? where d_id in ?", table_, deleted);
  // The lines have to go before Store, which would otherwise still count them in the numbering and
  // in d_child of their ancestors.
  outline.lines.erase(first, last);
  outline.Store();
  return deleted;
}

void ClassTree::Flatten(Database& db, std::optional<std::int64_t> root_id) const {
  db.RequireTransaction();
  Outline outline(db, *this);
  for (Outline::Line& line : outline.lines) {
    // The order stays, so levels 0, 1, 2, 3 become 0, 1, 1, 1 and Store finds the top row as
    // parent of them all.
    if (line.level > 1 && (!root_id || line.stored.Int("d_rootid") == root_id)) line.level = 1;
  }
  outline.Store();
}

}  // namespace kestrune
