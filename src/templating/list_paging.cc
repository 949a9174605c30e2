#include "templating/list_paging.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/pagination.h"
#include "platform/number.h"
#include "templating/template.h"

namespace kestrune {
namespace {

constexpr std::int64_t kPageNumbersPerWindow = 8;
constexpr std::int64_t kDefaultSpan = 5;

std::int64_t PagingValue(const RequestContext& ctx, std::string_view key) {
  return ctx.values.Get(key).ToInteger().value_or(0);
}

std::string PageUrl(const RequestContext& ctx, std::int64_t page) {
  return ctx.values.Get("pagelink").ToText() + "page=" + std::to_string(page);
}

void RenderJump(Block& block, int direction, std::string_view flag) {
  const std::int64_t target =
      PagingValue(block.ctx, "pagecurr") + direction * block.PositiveParam("page", kDefaultSpan);
  Row row = block.NewRow();
  row.values.Set("page_url", PageUrl(block.ctx, target));
  row.flags.Set(flag, target >= 1 && target <= PagingValue(block.ctx, "pagetotal"));
  block.Render(row);
}

}  // namespace

void LoadListPage(RequestContext& ctx, std::string_view list_block, std::int64_t default_page_size,
                  const std::string& link_base, const PagedQuery& query) {
  ctx.HandledBlocks = {list_block, "pagelistnum", "pagepresome", "pagenextsome"};
  const std::int64_t page_size =
      ParsePositiveInt(ReadPageBlockParam(*ctx.PageContent, list_block, "num"), default_page_size);
  Pagination pager(ctx, query, link_base, page_size, kPageNumbersPerWindow);
  ctx.PageRows = std::move(pager.ResultSet);

  ctx.values.Set("pagelink", link_base);
  ctx.values.Set("pagefirsturl", PageUrl(ctx, 1));
  ctx.values.Set("pagepreurl", PageUrl(ctx, pager.RequestPage - 1));
  ctx.values.Set("pagenexturl", PageUrl(ctx, pager.RequestPage + 1));
  ctx.values.Set("pagelasturl", PageUrl(ctx, pager.TotalPage));
  ctx.values.Set("pagenum", pager.TotalRecord);
  ctx.values.Set("pagetotal", pager.TotalPage);
  ctx.values.Set("pagecurr", pager.RequestPage);
  ctx.values.Set("pagesize", pager.PageSize);
  ctx.values.Set("pagelist", pager.PageListNum());
  ctx.values.Set("pageall", pager.ShowPage());
  ctx.flags.Set("first", pager.RequestPage == 1);
  ctx.flags.Set("last", pager.RequestPage == pager.TotalPage);
  ctx.flags.Set("pre", pager.RequestPage > 1);
  ctx.flags.Set("next", pager.RequestPage < pager.TotalPage);
}

std::int64_t NumberListRow(const RequestContext& ctx, const std::string& prefix, Row& row) {
  const std::int64_t position =
      (PagingValue(ctx, "pagecurr") - 1) * PagingValue(ctx, "pagesize") + row.number;
  row.values.Set(prefix + "row", row.number);
  row.values.Set(prefix + "rows", position);
  return position;
}

void BlockPageListNum(Block& block) {
  const std::int64_t current = PagingValue(block.ctx, "pagecurr");
  const std::int64_t span = block.PositiveParam("page", kDefaultSpan);
  const std::int64_t first = std::max<std::int64_t>(current - span, 1);
  const std::int64_t last = std::min(current + span, PagingValue(block.ctx, "pagetotal"));
  std::vector<std::int64_t> pages(std::max<std::int64_t>(last - first + 1, 0));
  std::iota(pages.begin(), pages.end(), first);
  block.RenderRows(pages, [&](std::int64_t page, Row& row) {
    row.values.Set("page_url", PageUrl(block.ctx, page));
    row.values.Set("page_no", page);
    row.values.Set("page_row", row.number);
    row.flags.Set("currpage", page == current);
  });
}

void BlockPagePreSome(Block& block) { RenderJump(block, -1, "preflag"); }

void BlockPageNextSome(Block& block) { RenderJump(block, +1, "nextflag"); }

}  // namespace kestrune
