/*
 * Checks which products and articles the top lists show, in what order, and with what values.
 * Every test fills a shop with rows, puts one list block on the page "probe", and compares the
 * text a visitor or member receives. Most expectations rest on newest-first order and on ids that
 * count up from 1 in the order of insertion. The shop's clock stands still at 2024-03-15, so cases
 * about age give fixed results.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class TopBlocks : public ShopTest {
 protected:
  // Makes the block the whole of a page.
  void Place(const std::string& name, const std::string& parameters, const std::string& inner) {
    shop.SetPage(
        "probe", "none",
        "<!--Begin:" + name + "(" + parameters + ")-->" + inner + "<!--End:" + name + "-->");
  }

  std::string Show(const std::string& name, const std::string& parameters,
                   const std::string& inner) {
    Place(name, parameters, inner);
    return visitor.Get("?t=probe").text;
  }

  std::int64_t AddProduct(const std::string& name, Money price, Fields fields = {}) {
    // Goes in front so that a d_classid passed by the test comes later and wins, as the "orphan"
    // product needs.
    fields.insert(fields.begin(), {"d_classid", goods});
    return shop.AddProduct(name, price, fields);
  }

  std::int64_t AddArticle(const std::string& title, Fields fields = {}) {
    fields.insert(fields.begin(), {"d_classid", news});
    return shop.AddArticle(title, fields);
  }

  // Made after the shop in the base class, and before any test body runs. Both are the first of
  // their kind and so have id 1, which the cid:1 case relies on.
  const std::int64_t goods = shop.AddProductClass("goods");
  const std::int64_t news = shop.AddArticleClass("news");
};

TEST_F(TopBlocks, ListOnlyWhatIsOnSale) {
  AddProduct("plain", Yuan(1));
  AddProduct("gift", Yuan(1), {{"d_propertyflag", 2}});
  AddProduct("both", Yuan(1), {{"d_propertyflag", 3}});
  AddProduct("unapproved", Yuan(1), {{"d_checkflag", 0}});
  AddProduct("hidden", Yuan(1), {{"d_displayflag", 0}});
  AddProduct("gone", Yuan(1), {{"d_stock", 0}});
  AddProduct("awaited", Yuan(1), {{"d_stock", 0}, {"d_stockflag", 1}});
  AddProduct("orphan", Yuan(1), {{"d_classid", 99}});
  // A property flag of 2 alone keeps a product out, while 3 lets it in. Zero stock hides a product
  // unless d_stockflag is 1, and so does a class that does not exist.
  EXPECT_EQ(Show("producttop", "num:9", "{p_name} "), "awaited both plain ");
}

TEST_F(TopBlocks, PricesFiltersAndOrderFollowTheVisitorsLevel) {
  // Discounts are in tenths of the price, so 8.8 turns 100 into 88 and 120 into 105.60. The
  // product's own 0.5 for this level takes precedence: 1500 becomes 75.
  shop.db().Update("Kestrune_UserLevel", 2, {{"d_discount", 8.8}});
  AddProduct("a", Yuan(100));
  const auto special = AddProduct("b", Yuan(1500));
  AddProduct("c", Yuan(120));
  shop.db().Insert("Kestrune_ProductDiscount",
                   {{"d_productid", special}, {"d_levelid", 2}, {"d_discount", 0.5}});
  Browser member = shop.Member(shop.AddMember("bob"));

  EXPECT_EQ(Show("producttop", "num:9;order:2", "{p_name}={p_trueprice} "),
            "b=1,500.00 c=120.00 a=100.00 ");
  // Sorting uses the price this member pays, so b drops from first place to last.
  EXPECT_EQ(member.Get("?t=probe").text, "c=105.60 a=88.00 b=75.00 ");

  // 100 * 8.8 / 10 is a hair above 88 in floating point.
  Place("producttop", "num:9;fromprice:88;endprice:105.6", "{p_name}");
  // The lower bound includes its price and the upper one does not: a at 88 is in, c at 105.60 is
  // out.
  EXPECT_EQ(member.Get("?t=probe").text, "a");
}

TEST_F(TopBlocks, ProductRowsCarryTheirValuesAndFlags) {
  const auto maker = shop.db().Insert("Kestrune_Manufacturer", {{"d_name", "A&B"}});
  shop.db().Insert(
      "Kestrune_ProductClassSub",
      {{"d_classid", goods}, {"d_order", 1}, {"d_typeflag", 2}, {"d_name", "色:红,蓝"}});
  AddProduct(
      "<old>", Yuan(1),
      {{"d_addtime", At("2024-03-11 23:59")}, {"d_thumbpiclink", "own.gif"}, {"d_wbflag", 1}});
  AddProduct("new", Yuan(1),
             {{"d_addtime", At("2024-03-12")}, {"d_manufacturerid", maker}, {"d_col1", "红,蓝"}});
  shop.SetConfig({{"d_newday", 3}, {"d_wbflag", 1}});

  // With d_newday at 3, whole days count: March 12 is new on March 15, and 23:59 on the 11th is
  // not. The attribute's label is the part before the colon, and its chosen values appear between
  // commas.
  EXPECT_EQ(
      Show("producttop", "num:2",
           "[{p_name}|{p_manufacturer}|{p_thumb}|{p_col1name}={p_col1}"
           "<!--Begin:is(new:1)-->N<!--End:is--><!--Begin:is(wbflag:1)-->W<!--End:is-->]"),
      "[new|A&amp;B|template/default/files/nopic.gif|色=,红,蓝,N][&lt;old&gt;||own.gif|色=W]");
  // The product keeps its own flag, but the mark needs the shop's setting as well.
  shop.SetConfig({{"d_wbflag", 0}});
  EXPECT_THAT(visitor.Get("?t=probe").text, Not(HasSubstr("W")));
}

TEST_F(TopBlocks, NumCountsSkippedArticlesButNotSkippedProducts) {
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    AddProduct(name, Yuan(1));
    AddArticle(name);
  }
  EXPECT_EQ(Show("producttop", "", "{p_name}"), "e");
  // Skips e and then shows three more. {p_row} restarts at 1, while {p_rows} also counts the
  // skipped one.
  EXPECT_EQ(Show("producttop", "num:3;move:1", "{p_name}{p_row}{p_rows} "), "d12 c23 b34 ");
  // Here num covers the skipped articles too: of 5, 4 and 3 the first is dropped, leaving two.
  // Moving past num leaves nothing.
  EXPECT_EQ(Show("articletop", "num:3;move:1", "{a_id}{a_row}{a_rows} "), "412 323 ");
  EXPECT_EQ(Show("articletop", "num:3;move:4", "{a_id}"), "");
}

TEST_F(TopBlocks, ArticlesAreFilteredAndPinnedOnesComeFirst) {
  const auto below = shop.AddArticleClass("below", news);
  const auto other = shop.AddArticleClass("other");
  AddArticle("Tea", {{"d_topflag", 1}, {"d_author", "Li"}, {"d_addtime", At("2024-03-08")}});
  AddArticle("teapot", {{"d_classid", below}, {"d_picurl", "a.gif"}, {"d_clicktimes", 9}});
  AddArticle("rice", {{"d_classid", other}, {"d_titleprefix", 2}, {"d_hotflag", 1}});
  AddArticle("draft", {{"d_checked", 0}});
  AddArticle("recycled", {{"d_deleted", 1}});

  // The three visible articles are 1 Tea, 2 teapot and 3 rice. Tea is pinned, so it leads unless
  // usetop is 0. Day 7 reaches back from March 15 to its date, March 8, and day 6 does not. An
  // unknown class, as in cid:99, filters nothing, while cid:1 includes the class below it.
  const std::pair<std::string, const char*> cases[] = {
      {"", "132"},           {"usetop:0", "321"}, {"order:2", "123"},  {"order:2;usetop:0", "231"},
      {"keyword:tea", "12"}, {"author:li", "1"},  {"author:l", ""},    {"pic:1", "2"},
      {"pic:0", "13"},       {"hot:1", "3"},      {"top:0", "32"},     {"top:2", "132"},
      {"prefix:2", "3"},     {"day:7", "132"},    {"day:6", "32"},     {"day:-1", "132"},
      {"cid:1", "12"},       {"cid:99", "132"},   {"recommend:1", ""},
  };
  for (const auto& [parameters, ids] : cases) {
    EXPECT_EQ(Show("articletop", "num:9;" + parameters, "{a_id}"), ids) << parameters;
  }
}

TEST_F(TopBlocks, ArticleTitlesAreStyledAndEncoded) {
  AddArticle("a&b", {{"d_fontshape", 3}, {"d_titlecolor", "#FF0000"}});
  AddArticle("short", {{"d_longtitle", "long"}, {"d_linkurl", "javascript:x()"}});
  // The newest comes first. A long title replaces the title where there is one, and a script
  // address is shown as #. Shape 3 is bold and italic together.
  EXPECT_EQ(Show("articletop", "num:2", "{a_ltitle}{a_linkurl} "),
            "<font color=''>long</font># <b><i><font color='#FF0000'>a&amp;b</font></i></b> ");
}

}  // namespace
}  // namespace kestrune
