#include "core/admin_pager.h"
#include "core/pagination.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

// The 47 rights serve as a list.
const PagedQuery kList = {.from = Sql("Kestrune_Function"), .order = Sql("d_order")};
const PagedQuery kEmptyList = {.from = Sql("Kestrune_Help"), .order = Sql("d_id")};

using Pagers = ShopTest;

TEST_F(Pagers, APagePastTheEndIsTheFirstInTheConsoleAndTheLastOtherwise) {
  const std::tuple<const char*, int, int> cases[] = {{"2.5", 2, 2},  {"3", 3, 3},  {"4", 1, 3},
                                                     {"1e30", 1, 3}, {"-4", 1, 1}, {"x", 1, 1}};
  for (const auto& [page, console_page, window_page] : cases) {
    shop.Run(
        [&](RequestContext& ctx) {
          const AdminPager pager = OpenAdminPager(ctx, kList, "?m=x");
          EXPECT_EQ(pager.CurrentPage, console_page) << page;
          EXPECT_EQ(pager.FirstRow() + std::ssize(pager.Records) - 1,
                    std::min(console_page * 20, 47))
              << page;
          EXPECT_EQ(Pagination(ctx, kList, "?", 20, 5).RequestPage, window_page) << page;
        },
        std::string("?Page=") + page);
  }
}

TEST_F(Pagers, BarsLinkOnlyWhereThereIsAPage) {
  shop.Run(
      [](RequestContext& ctx) {
        EXPECT_THAT(OpenAdminPager(ctx, kList, "?m=x&", 7).Bar().markup(),
                    HasSubstr("<a href=\"?m=x&amp;page=6\">上页</a>&nbsp;下页&nbsp;尾页"));

        const std::string bar = Pagination(ctx, kList, "?q='&", 5, 5).ShowPage().markup();
        EXPECT_THAT(bar, HasSubstr("page=5\" title='前5页'>7</a>"));
        EXPECT_THAT(bar, HasSubstr("[6]</a> <font color=\"#000000\"> [7] </font>"));
        EXPECT_THAT(bar, HasSubstr("[10]</a> <font face=\"Webdings\">8</font>"));
        EXPECT_THAT(bar, HasSubstr("location.href='?q=\\&#39;&amp;Page='"));

        EXPECT_TRUE(OpenAdminPager(ctx, kEmptyList, "?").Bar().empty());
        EXPECT_TRUE(Pagination(ctx, kEmptyList, "?", 5, 5).ShowPage().empty());
      },
      "?page=7");
}

}  // namespace
}  // namespace kestrune
