#pragma once

#include <cstdint>
#include <optional>

#include "admin/common/ordered_list.h"
#include "platform/database.h"

namespace kestrune {

// A forest stored so that readers need no recursion. Between requests:
//   d_order   runs 1..n over all trees, each row followed at once by its descendants
//   d_child   counts all descendants, so a subtree is the positions d_order..d_order + d_child
//   d_path    lists the ids from the top row down to the row itself, each followed by a comma
//   d_pid, d_rootid and d_level agree with the path; a top row has parent 0 and level 0
//
// Every change is part of the caller's transaction. An id that names no row is refused as a bad
// parameter.
class ClassTree {
 public:
  constexpr explicit ClassTree(SqlName table) : table_(table) {}

  constexpr SqlName table() const { return table_; }

  // All rows in tree order, with d_id, d_name and the tree columns.
  DbRecordset Rows(Database& db) const;

  // The ids of the rows and of all their descendants.
  IdList Subtrees(Database& db, const IdList& ids) const;

  // Adds the parent's last child, or with parent 0 the last tree, and returns its id.
  std::int64_t Insert(Database& db, std::int64_t parent_id, Fields fields) const;

  // Swaps the row's subtree with a neighbouring sibling's. False when there is none.
  bool Swap(Database& db, std::int64_t id, Direction direction) const;

  // Makes the row, with its subtree, the target's first child, or with target 0 the last tree. A
  // target inside the subtree is refused.
  void Move(Database& db, std::int64_t id, std::int64_t target_id) const;

  // Deletes the row and its descendants, and returns their ids.
  IdList Delete(Database& db, std::int64_t id) const;

  // Makes all descendants of a top row its children, in their present order: of the given row, or
  // of every top row. Any other id changes nothing.
  void Flatten(Database& db, std::optional<std::int64_t> root_id = std::nullopt) const;

 private:
  SqlName table_;
};

inline constexpr ClassTree kProductClassTree("Kestrune_ProductClass");
inline constexpr ClassTree kArticleClassTree("Kestrune_ArticleClass");

}  // namespace kestrune
