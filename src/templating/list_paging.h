// How every storefront list is paged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/paged_query.h"
#include "templating/block.h"

namespace kestrune {

// The paging step of a list page: puts the requested page into ctx.PageRows, adds the paging values
// and flags, and makes `list_block` (a literal) and the three paging blocks known. The page size is
// that block's parameter `num`. `link_base` is the list's address with its filters, ending in "&".
void LoadListPage(RequestContext& ctx, std::string_view list_block, std::int64_t default_page_size,
                  const std::string& link_base, const PagedQuery& query);

// Sets <prefix>row, the row's position on the page, and <prefix>rows, that in the whole list.
// Returns the latter.
std::int64_t NumberListRow(const RequestContext& ctx, const std::string& prefix, Row& row);

// The page numbers around the current one.
void BlockPageListNum(Block& block);

// A link that jumps several pages back or forward.
void BlockPagePreSome(Block& block);
void BlockPageNextSome(Block& block);

}  // namespace kestrune
