/*
 * Works out which page of a list to show, fetches its rows and draws the page bar. The constructor
 * counts the rows, derives the number of pages, fits the requested page into that range and runs
 * the page query. The drawing methods then use the stored numbers and do not touch the database.
 */
#include "core/pagination.h"

#include <algorithm>

#include "platform/number.h"

namespace kestrune {
namespace {

// A missing or unreadable number counts as 0 and so becomes `least`. The lower bound is applied
// last, so an empty list, where `most` is 0, still gives page 1.
std::int64_t ClampNumber(std::string_view text, std::int64_t least, std::int64_t most) {
  return std::max(least, std::min(RoundHalfToEven(ParseNumber(text).value_or(0)), most));
}

// The Webdings characters 9, 7, 8 and : are arrows to the first, back, forward and to the last.
Html Glyph(std::string_view glyph, bool linked, const std::string& url, const std::string& title) {
  return Markup("<font face=\"Webdings\">{}</font>",
                linked ? Markup("<a href=\"{}\" title='{}'>{}</a>", url, title, glyph) : glyph);
}

}  // namespace

// Members are initialised in the order of their declaration, and each step here needs the ones
// before it: 41 rows at 20 a page make 3 pages, and a request for page 9 becomes 3. Keep the
// header's order.
Pagination::Pagination(RequestContext& ctx, const PagedQuery& query, std::string url,
                       std::int64_t page_size, std::int64_t num_size)
    : Url(std::move(url)),
      PageSize(std::max<std::int64_t>(page_size, 1)),
      NumSize(std::max<std::int64_t>(num_size, 1)),
      TotalRecord(query.Count(ctx.db())),
      TotalPage(CountPages(TotalRecord, PageSize)),
      RequestPage(ClampNumber(ctx.Param("page"), 1, TotalPage)) {
  if (TotalRecord > 0) ResultSet = query.Page(ctx.db(), RequestPage, PageSize);
}

Html Pagination::PageListNum() const {
  Html html;
  // With ten numbers a window, page 14 of 17 lies in the window that starts at 11, and the last
  // number is 17, not 20.
  const std::int64_t last = std::min(WindowStart() + NumSize - 1, TotalPage);
  for (std::int64_t page = WindowStart(); page <= last; ++page) {
    if (page == RequestPage) {
      html.Append("<font color=\"#000000\"> [{}] </font>", page);
    } else {
      html.Append(" <a href=\"{}Page={}\">[{}]</a> ", Url, page, page);
    }
  }
  return html;
}

Html Pagination::ShowPage() const {
  if (TotalRecord == 0) return {};
  const auto to = [&](std::int64_t page) { return Url + "page=" + std::to_string(page); };
  const std::string window = std::to_string(NumSize) + "页";
  // On page 14 of 25 with ten numbers a window, back leads to page 10 and forward to page 21. With
  // 20 pages, 21 is past the end and the forward arrows lose their links.
  const bool earlier = WindowStart() > 1;
  const bool later = WindowStart() + NumSize <= TotalPage;
  return Markup(
      "<table border=0 cellpadding=0 cellspacing=0><tr valign=middle><td>{}&nbsp;{}{}{}&nbsp;{}"
      "&nbsp;&nbsp;共<b>{}</b>个&nbsp;&nbsp;页次:<b>{}/{}</b>&nbsp;&nbsp;<b>{}</b>个/页"
      "&nbsp;&nbsp;共<b>{}</b>页</td><td><table border=0 cellpadding=0 cellspacing=0><tr><td>"
      "&nbsp;&nbsp;页码:<input type=text id='d_pagenavi_page' size=3 value='{}'> "
      "<input type=button name=b value='转' "
      "onclick=\"location.href='{}Page='+d_pagenavi_page.value\">"
      "</td></tr></table></td></tr></table>",
      Glyph("9", earlier, Url, "首页"), Glyph("7", earlier, to(WindowStart() - 1), "前" + window),
      PageListNum(), Glyph("8", later, to(WindowStart() + NumSize), "后" + window),
      Glyph(":", later, to(TotalPage), "尾页"), TotalRecord, RequestPage, TotalPage, PageSize,
      TotalPage, RequestPage, InHandler(Url));
}

}  // namespace kestrune
