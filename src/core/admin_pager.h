#pragma once

#include <cstdint>
#include <string>

#include "core/paged_query.h"
#include "core/request_context.h"

namespace kestrune {

// The configured number of rows per console page.
std::int64_t AdminPageSize(const RequestContext& ctx);

// One page of a console list, chosen by the request value `page`. A page past the end shows the
// first.
struct AdminPager {
  // The links to neighbouring pages, or their plain words where there is no such page.
  Html FirstLink() const;
  Html PrevLink() const;
  Html NextLink() const;
  Html LastLink() const;

  // The whole page bar, with a form of its own; empty for an empty list.
  Html Bar() const;

  std::int64_t FirstRow() const { return RecordCount == 0 ? 0 : PageSize * (CurrentPage - 1) + 1; }

  std::string Url;
  std::int64_t PageSize = 0;
  std::int64_t RecordCount = 0;
  std::int64_t PageCount = 0;
  std::int64_t CurrentPage = 1;
  DbRecordset Records;
};

// `url` is the list's address with its filters. A page size of 0 takes the configured one.
AdminPager OpenAdminPager(RequestContext& ctx, const PagedQuery& query, std::string url,
                          std::int64_t page_size = 0);

}  // namespace kestrune
