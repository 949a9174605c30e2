/*
 * Counts a console list, settles which page to show, loads its rows and renders the links around
 * it. OpenAdminPager fills in the size, the counts and the current page in that order, as each
 * rests on the one before; the link methods and Bar only read the result.
 */
#include "core/admin_pager.h"

#include "platform/number.h"
#include "platform/url.h"

namespace kestrune {
namespace {

Html PageLink(const AdminPager& pager, std::string_view caption, std::int64_t page) {
  // PrevLink on page 1 asks for page 0 and NextLink on the last page for PageCount + 1. Both end
  // here as plain words, so the callers need no checks of their own.
  if (page < 1 || page > pager.PageCount || page == pager.CurrentPage) return caption;
  return Markup("<a href=\"{}\">{}</a>", MakeUrl(pager.Url, {{"page", page}}), caption);
}

}  // namespace

std::int64_t AdminPageSize(const RequestContext& ctx) {
  return ParsePositiveInt(ctx.config().Text("d_listnum"), 20);
}

AdminPager OpenAdminPager(RequestContext& ctx, const PagedQuery& query, std::string url,
                          std::int64_t page_size) {
  AdminPager pager;
  pager.Url = std::move(url);
  pager.PageSize = page_size > 0 ? page_size : AdminPageSize(ctx);
  pager.RecordCount = query.Count(ctx.db());
  pager.PageCount = CountPages(pager.RecordCount, pager.PageSize);
  const std::int64_t requested = ParsePositiveInt(ctx.Param("page"), 1);
  // An empty list also ends up on page 1, and the query for its rows is skipped.
  pager.CurrentPage = requested <= pager.PageCount ? requested : 1;
  if (pager.RecordCount > 0)
    pager.Records = query.Page(ctx.db(), pager.CurrentPage, pager.PageSize);
  return pager;
}

Html AdminPager::FirstLink() const { return PageLink(*this, "首页", 1); }
Html AdminPager::PrevLink() const { return PageLink(*this, "上页", CurrentPage - 1); }
Html AdminPager::NextLink() const { return PageLink(*this, "下页", CurrentPage + 1); }
Html AdminPager::LastLink() const { return PageLink(*this, "尾页", PageCount); }

Html AdminPager::Bar() const {
  if (RecordCount == 0) return {};
  Html pages;
  for (std::int64_t page = 1; page <= PageCount; ++page) {
    // The form posts nothing but the page number, so the list's filters survive a jump only
    // because Url, the form's action, carries them.
    pages.Append("<option value='{}'{}>第{}页</option>", page,
                 page == CurrentPage ? " selected" : "", page);
  }
  return Markup(
      "<table border=0 cellpadding=0 cellspacing=0 width='100%' align=center>"
      "<form action='{}' method='post' name='pageform'><tr><td>{}&nbsp;{}&nbsp;{}&nbsp;{}"
      "&nbsp;&nbsp;&nbsp;&nbsp;共<b>{}</b>个&nbsp;&nbsp;"
      "页次[<b><span class=highlight2>{}</span>/{}</b>]&nbsp;&nbsp;<b>{}</b>个/页"
      "&nbsp;&nbsp;&nbsp;&nbsp;转到&nbsp;"
      "<select name='page' size=1 onchange='javascript:submit()'>{}</select>"
      "&nbsp;&nbsp;</td></tr></form></table>",
      Url, FirstLink(), PrevLink(), NextLink(), LastLink(), RecordCount, CurrentPage, PageCount,
      PageSize, pages);
}

}  // namespace kestrune
