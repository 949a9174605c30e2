#pragma once

#include <cstdint>
#include <string>

#include "core/paged_query.h"
#include "core/request_context.h"

namespace kestrune {

// One page of a list whose page numbers are shown a window at a time, chosen by the request value
// `page`. A page past the end shows the last.
class Pagination {
 public:
  // `url` is the list's address with its filters, ending in "?" or "&". `num_size` is the number
  // of page numbers per window.
  Pagination(RequestContext& ctx, const PagedQuery& query, std::string url, std::int64_t page_size,
             std::int64_t num_size);

  // The window's page numbers, and the whole page bar. Both are empty for an empty list.
  Html PageListNum() const;
  Html ShowPage() const;

  const std::string Url;
  const std::int64_t PageSize;
  const std::int64_t NumSize;
  const std::int64_t TotalRecord;
  const std::int64_t TotalPage;
  const std::int64_t RequestPage;  // 1 for an empty list
  DbRecordset ResultSet;

 private:
  std::int64_t WindowStart() const { return (RequestPage - 1) / NumSize * NumSize + 1; }
};

}  // namespace kestrune
