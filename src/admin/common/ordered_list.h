#pragma once

#include <cstdint>
#include <string_view>

#include "platform/database.h"

namespace kestrune {

enum class Direction { kUp, kDown };

// A flat table kept in an administrator's order by its column d_order. Every change is part of the
// caller's transaction.
class OrderedList {
 public:
  constexpr explicit OrderedList(SqlName table) : table_(table) {}

  // The position of a new last row.
  std::int64_t NextPosition(Database& db) const;

  // Swaps the row's stored position with its neighbour's, among the rows that meet `among`. A row
  // at the end of the list, or an unknown id, changes nothing and gives false.
  bool Move(Database& db, std::int64_t id, Direction direction,
            const SqlText& among = Sql("1 = 1")) const;

  // Closes the gaps: the positions become 1, 2, 3 and so on.
  void Renumber(Database& db) const;

 private:
  SqlName table_;
};

// A row's two arrows, which lead to the actions "up" and "down" of the module at `list_url`.
Html MoveArrows(std::string_view list_url, const DbRow& row);

}  // namespace kestrune
