/*
 * Stores hostile text through the forms, repeats it in the filters and then renders the listed
 * pages with the sample data, looking for raw script tags and unfilled template parts.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

// Every filter carries markup, and so does every text that a visitor can have stored.
TEST(DefaultScheme, RendersEveryPageWholeAndEncoded) {
  TestShop shop({.with_sample = true});
  Browser visitor = shop.Visitor();
  for (const std::string action : {"productcommentsave", "articlecommentsave", "guestbooksave"}) {
    // One address and one form serve all three actions; comments take the name from d_name and the
    // guestbook from d_username.
    visitor.Post(
        "?productid=40&articleid=6&d_score=5&t=" + action,
        {{"d_name", kHostileText}, {"d_username", kHostileText}, {"d_content", kHostileText}});
  }
  // Comments that wait for approval are not listed, so without this step the hostile ones might
  // never be rendered.
  shop.db().Execute("update Kestrune_ProductComment set d_checked = 1");
  shop.db().Execute("update Kestrune_ArticleComment set d_checked = 1");
  // One query carries the ids for all pages.
  std::string query = "?classid=3&productid=40&articleid=6&announceid=1&helpid=1";
  for (const std::string name :
       {"name", "keyword", "author", "order", "usetop", "fromprice", "col1"}) {
    query += "&" + name + "=" + UrlEncode(kHostileText);
  }

  for (const std::string page :
       {"default", "productsub", "productlist", "productdetail", "productqueryadv",
        "productquerylist", "articlequerylist", "productcommentlist", "articlesub", "articlelist",
        "articledetail", "articlequeryadv", "articlecommentlist", "announcelist", "announcedetail",
        "helpdetail", "guestbooklist"}) {
    SCOPED_TRACE(page);
    const Answer answer = visitor.Get(query + "&t=" + page);
    EXPECT_TRUE(answer.Has("</html>"));
    // The bare brace catches any unfilled placeholder, but it also means that no page may contain
    // inline style or script with braces.
    for (const char* leftover : {"<script>x()", "<!--Begin:", "{"}) {
      EXPECT_FALSE(answer.Has(leftover)) << leftover;
    }
  }
}

}  // namespace
}  // namespace kestrune
