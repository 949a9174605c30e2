/*
 * Exercises the article pages of a test shop: the list, the class page, the single article and its
 * comments. A test adds articles, installs a template under a page name, requests it as visitor or
 * administrator and compares the rendered text. Ids count up from 1 in the order of insertion, and
 * the expected strings rely on that.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class ArticlePages : public ShopTest {
 protected:
  std::int64_t Add(const std::string& title, Fields fields = {}) {
    fields.emplace_back("d_classid", recipes);
    return shop.AddArticle(title, fields);
  }

  // The inner call runs first, so "food" is class 1 and "recipes" is class 2, the number used in
  // the queries below.
  const std::int64_t recipes = shop.AddArticleClass("recipes", shop.AddArticleClass("food"));
};

TEST_F(ArticlePages, TheListTakesAnyNumberOfDays) {
  Add("old", {{"d_addtime", At("2020-01-01")}});
  Add("yesterday", {{"d_addtime", At("2024-03-14 00:00")}});
  Add("today");
  shop.SetPage("list", "articlelist", "<!--Begin:articlelist()-->{a_id}<!--End:articlelist-->");
  // The value "0" and text that is no number lift the limit, but "00" counts as zero days and
  // shows today's article alone. 1,000 days do not reach back to January 2020, and a hugely
  // negative count leaves nothing.
  const std::pair<std::string, const char*> cases[] = {
      {"0", "321"},    {"x", "321"},    {"00", "3"},   {"1", "32"},
      {"1,000", "32"}, {"1e30", "321"}, {"-1e30", ""},
  };
  for (const auto& [day, ids] : cases)
    EXPECT_EQ(visitor.Get("?t=list&day=" + day).text, ids) << day;
}

TEST_F(ArticlePages, ListAndClassPagesPublishTheClassAndTheFilters) {
  shop.SetConfig({{"d_keyword", "shop"}});
  shop.SetPage("list", "articlelist", "{pcname}/{name}|{gt_metakey}|{hot}|{day}|{pagelink}");
  shop.SetPage("class", "articlesub", "{pname}/{name}|{id}|{author}|{prefix}|{move}");

  // The quote is removed from the keyword, and hot=2 is dropped from both its placeholder and the
  // link, while pic=1 is repeated.
  EXPECT_EQ(visitor.Get("?t=list&classid=2&keyword=a'b&hot=2&pic=1").text,
            "food/recipes|shop||0|" +
                Html("?t=list&order=&keyword=ab&pic=1&classid=2&usetop=&").markup());
  EXPECT_EQ(visitor.Get("?t=class&classid=2&author=%3C&prefix=x&move=3").text,
            "food/recipes|2|&lt;||3");
  // An unknown class is no error here; its placeholders just come out empty.
  EXPECT_EQ(visitor.Get("?t=class&classid=9").text, "/||||");
}

TEST_F(ArticlePages, OnlyAdministratorsSeeWhatIsNotPublished) {
  Add("published", {{"d_keyword", "|tea|"}, {"d_content", "<p>"}});
  Add("draft", {{"d_keyword", "|tea|"}, {"d_checked", 0}});
  Add("recycled", {{"d_keyword", "|tea|"}, {"d_deleted", 1}});
  Add("related", {{"d_keyword", "|rice|tea|"}});
  shop.SetPage("read", "articledetail",
               "{gt_title}|{content}|{clicks}|"
               "<!--Begin:articlerelative(id:{id})-->{a_id}<!--End:articlerelative-->");

  // The article shows the clicks from before this view, and its related list includes itself but
  // neither the draft nor the recycled one.
  EXPECT_EQ(visitor.Get("?t=read&articleid=1").text, "published|<p>|0|41");
  EXPECT_EQ(visitor.Get("?t=read&articleid=1").text, "published|<p>|1|41");
  // Hidden, absent and malformed ids get the same answer, so a visitor cannot tell them apart.
  for (const std::string id : {"2", "3", "9", "x"}) {
    EXPECT_EQ(visitor.Get("?t=read&articleid=" + id).alert(), kBadParameter) << id;
  }
  EXPECT_EQ(admin.Get("index.asp?t=read&articleid=2").text, "draft||0|41");

  // Nor do visitors read or write the comments of such an article.
  shop.SetPage("comments", "articlecommentlist", "{title}");
  for (const std::string id : {"2", "3"}) {
    EXPECT_EQ(visitor.Get("?t=comments&articleid=" + id).alert(), kBadParameter) << id;
    EXPECT_EQ(visitor
                  .Post("?t=articlecommentsave&articleid=" + id,
                        {{"d_content", "hi"}, {"d_name", "guest"}, {"d_score", "5"}})
                  .alert(),
              kBadParameter)
        << id;
  }
  // The alert alone would not prove that nothing was stored.
  EXPECT_EQ(shop.Count("Kestrune_ArticleComment"), 0);
  EXPECT_EQ(admin.Get("index.asp?t=comments&articleid=2").text, "draft");
}

}  // namespace
}  // namespace kestrune
