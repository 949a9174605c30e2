/*
 * Asks the storefront for its list, help and news pages as a visitor and compares the whole
 * rendered text. Each test first stores a small template with SetPage and inserts rows straight
 * into the database, so the expected strings follow from those two. The ids in them count from 1
 * in order of insertion.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

using SitePages = ShopTest;

TEST_F(SitePages, ListsArePagedAndThePageIsHeldInRange) {
  shop.SetPage("list", "announcelist",
               "{pagecurr}/{pagetotal} <!--Begin:announcelist(num:2)-->{an_id}@{an_rows} "
               "<!--End:announcelist-->"
               "<!--Begin:pagepresome(page:2)--><!--Begin:is(preflag:1)-->-<!--End:is--><!--End:"
               "pagepresome-->"
               "<!--Begin:pagelistnum(page:1)-->{page_no}<!--Begin:is(currpage:1)-->*<!--End:is--><"
               "!--End:pagelistnum-->"
               "<!--Begin:pagenextsome(page:2)--><!--Begin:is(nextflag:1)-->+<!--End:is--><!--End:"
               "pagenextsome-->");
  EXPECT_EQ(visitor.Get("?t=list").text, "1/0 ");

  for (int i = 0; i < 9; ++i) shop.db().Insert("Kestrune_Announce", {{"d_title", "title"}});
  // Nine rows at two a page make five pages, newest row first. Page 3 starts at row (3 - 1) * 2 +
  // 1 = 5, and 99 is held at page 5, where one row is left.
  const std::pair<std::string, const char*> cases[] = {
      {"abc", "1/5 9@1 8@2 1*2+"}, {"-4", "1/5 9@1 8@2 1*2+"}, {"3", "3/5 5@5 4@6 -23*4+"},
      {"4", "4/5 3@7 2@8 -34*5"},  {"99", "5/5 1@9 -45*"},
  };
  for (const auto& [page, text] : cases) EXPECT_EQ(visitor.Get("?t=list&page=" + page).text, text);
}

TEST_F(SitePages, HelpIsFoundByIdOrKeyAndAnnouncementsById) {
  shop.db().Insert("Kestrune_Help", {{"d_title", "<one>"}, {"d_content", "<p>"}});
  shop.db().Insert("Kestrune_Help", {{"d_title", "two"}, {"d_key", "pay"}});
  shop.db().Insert("Kestrune_Announce", {{"d_title", "<news>"}, {"d_content", "<p>"}});
  shop.SetPage("help", "helpdetail", "{title}{content}");
  shop.SetPage("news", "announcedetail", "{title}{content}");

  EXPECT_EQ(visitor.Get("?t=help&helpid=1&key=pay").text, "&lt;one&gt;<p>");
  EXPECT_EQ(visitor.Get("?t=help&helpid=x&key=p'ay").text, "two");
  // An id such as 1e30 is refused even beside a key that exists, while the x above falls back to
  // the key.
  for (const std::string query : {"", "key=none", "helpid=1,000", "helpid=1e30&key=pay"}) {
    EXPECT_EQ(visitor.Get("?t=help&" + query).alert(), "提示：参数错误") << query;
  }
  EXPECT_EQ(visitor.Get("?t=news&announceid=1").text, "&lt;news&gt;<p>");
  EXPECT_EQ(visitor.Get("?t=news&announceid=1,000").alert(), kBadParameter);
}

}  // namespace
}  // namespace kestrune
