#pragma once

#include <cstdint>

#include "platform/database.h"

namespace kestrune {

// A list's query in three pieces, so that counting needs neither its columns nor its order.
struct PagedQuery {
  std::int64_t Count(Database& db) const { return db.Int("select count(*) from ?", from); }

  DbRecordset Page(Database& db, std::int64_t page, std::int64_t page_size) const {
    return db.Query("select ? from ? order by ? limit ? offset ?", select, from, order, page_size,
                    (page - 1) * page_size);
  }

  SqlText select = Sql("*");
  SqlText from;   // tables and conditions: "Kestrune_Link where d_checkflag = 1"
  SqlText order;  // ends in a unique column, or rows could repeat across pages
};

inline std::int64_t CountPages(std::int64_t rows, std::int64_t page_size) {
  return rows / page_size + (rows % page_size != 0);
}

}  // namespace kestrune
