/*
 * Exercises the product pages of a test shop: filters, sorting, paging, the class page, the detail
 * page with its view counters, and related products. The fixture creates three classes and helpers
 * that add products and attributes; a test then installs a template, requests it as a visitor and
 * compares the text. Most expected strings are product ids run together, so they depend on the
 * order in which products are added.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class ProductPages : public ShopTest {
 protected:
  std::int64_t Add(const std::string& name, Fields fields = {}, Money price = Yuan(10)) {
    // The default class goes in front, so a d_classid from the caller comes later and wins, as it
    // does for "book" below.
    fields.insert(fields.begin(), {"d_classid", cups});
    return shop.AddProduct(name, price, fields);
  }

  // The order number ties the attribute to a product column and a query parameter: order 1 is
  // d_col1 and col1. A name may carry its choices after a colon, as in "color:red,blue".
  void AddAttribute(int order, const std::string& name, int type, bool searchable = true) {
    shop.db().Insert("Kestrune_ProductClassSub", {{"d_classid", cups},
                                                  {"d_order", order},
                                                  {"d_name", name},
                                                  {"d_typeflag", type},
                                                  {"d_searchflag", searchable}});
  }

  // The ids that the list page shows for the query.
  std::string List(const std::string& query) {
    // The ids have no separator, so the result can be read only while each has a single digit.
    shop.SetPage("list", "productlist", "<!--Begin:productlist()-->{p_id}<!--End:productlist-->");
    return visitor.Get("?t=list&" + query).text;
  }

  Answer Detail(const std::string& id) { return visitor.Get("?t=productdetail&productid=" + id); }

  // Members are initialized in the order of declaration, which gives kitchen, cups and books the
  // ids 1, 2 and 3 and has kitchen ready as the parent of cups.
  const std::int64_t kitchen = shop.AddProductClass("kitchen");
  const std::int64_t cups = shop.AddProductClass("cups", kitchen);
  const std::int64_t books = shop.AddProductClass("books");
};

TEST_F(ProductPages, TheListIsFilteredByTheRequest) {
  // A listed choice must match as a whole, ignoring case: "blue" finds "Red,blue" but not
  // "bluish", and "blu" finds nothing. Two values for col1 match either one. Free text such as
  // "clay" matches a part, so "stone" finds "stoneware".
  AddAttribute(1, "color:red,blue,green", 2);
  AddAttribute(2, "clay", 0);
  // This attribute is not searchable, so col3=x filters nothing. Neither does col2 without a
  // classid, since the attributes belong to a class.
  AddAttribute(3, "secret", 0, false);
  Add("陶瓷Cup", {{"d_col1", "Red,blue"}, {"d_col2", "stoneware"}, {"d_hotflag", 1}}, Yuan(100));
  Add("100% cup", {{"d_col1", "green,bluish"}, {"d_promotionflag", 1}}, Yuan(1000));
  Add("book", {{"d_classid", books}, {"d_recommendflag", 1}}, Yuan(200));

  // A class includes its subclasses, so classid=1 finds the cups. Filters that make no sense are
  // dropped and show everything, as with classid=99, fromprice=abc or recommend=2. A number too
  // large for a price still counts as a bound, so fromprice=1e99 finds nothing. The percent sign
  // in a name is searched literally, not as a wildcard.
  const std::pair<const char*, const char*> cases[] = {
      {"", "321"},
      {"classid=1", "21"},
      {"classid=99", "321"},
      {"classid=所有分类", "321"},
      {"name=cup", "21"},
      {"name=陶瓷", "1"},
      {"name=%25", "2"},
      {"fromprice=100&endprice=200", "1"},
      {"fromprice=1,000", "2"},
      {"fromprice=1e99", ""},
      {"fromprice=-1e99&endprice=1e99", "321"},
      {"fromprice=abc", "321"},
      {"hot=1", "1"},
      {"promotion=0", "31"},
      {"recommend=1", "3"},
      {"recommend=2", "321"},
      {"classid=2&col1=blue", "1"},
      {"classid=2&col1=blu", ""},
      {"classid=2&col1=RED&col1=green", "21"},
      {"classid=2&col2=stone", "1"},
      {"classid=2&col3=x", "21"},
      {"col2=stone", "321"},
  };
  for (const auto& [query, ids] : cases) EXPECT_EQ(List(query), ids) << query;
}

TEST_F(ProductPages, EachSortCodeUsesItsOwnColumn) {
  // The position here fixes the sort codes: column n, counted from 1, uses 2n for descending and
  // 2n + 1 for ascending, so d_webprice has 2 and 3.
  const std::string columns[] = {"d_webprice",        "d_saleaccount",   "d_salequantity",
                                 "d_clicktimes",      "d_dayclicktimes", "d_weekclicktimes",
                                 "d_monthclicktimes", "d_commentnum"};
  // Product n leads in the n-th column alone, and the last product in none.
  for (const std::string& column : columns) {
    const bool is_money = column == "d_webprice" || column == "d_saleaccount";
    // The price is set to zero because the default of 10 would outrank the leader's 5 in the price
    // column.
    Add("leader", {{column, is_money ? Value(Yuan(5)) : Value(5)}}, Money());
  }
  // Without this product, the usual order of newest first would also put 8 in front, and an
  // ignored code 16 would go unnoticed.
  Add("last", {}, Money());
  for (int n = 1; n <= std::ssize(columns); ++n) {
    EXPECT_EQ(List("order=" + std::to_string(2 * n)).front(), '0' + n);
    EXPECT_EQ(List("order=" + std::to_string(2 * n + 1)).back(), '0' + n);
  }
  EXPECT_EQ(List("order=1"), "123456789");
  // Code 1 means oldest first, but "01" is not taken for it and leaves the usual order.
  EXPECT_EQ(List("order=01"), "987654321");
}

TEST_F(ProductPages, PagingLinksRepeatTheFilters) {
  AddAttribute(1, "clay", 0);
  for (int i = 0; i < 3; ++i) Add("杯&碟", {{"d_col1", "x y"}});
  Add("other");
  shop.SetPage("found", "productlist",
               "{pagenexturl}|{keyword}|{col1}|{pname}/{name}|{pagenum}|"
               "<!--Begin:productlist(num:2)-->{p_id}@{p_rows} <!--End:productlist-->");
  // The name is 杯& in GBK, escaped for the URL. The page number comes last so that the test can
  // append it.
  const std::string link = "?t=found&order=1&name=%B1%AD%26&classid=2&col1=x%20y&page=";
  const std::string rest = "|杯&amp;|x y|kitchen/cups|3|";
  // The unusable hot=7 is missing from the link. {pagenum} is 3, the number of products found and
  // not of pages, and the row number runs on from page to page, so the second page starts at 3.
  EXPECT_EQ(visitor.Get(link + "1&hot=7").text, Html(link + "2").markup() + rest + "1@1 2@2 ");
  EXPECT_EQ(visitor.Get(link + "2").text, Html(link + "3").markup() + rest + "3@3 ");
}

TEST_F(ProductPages, TheClassPageHandsRawFiltersToItsBlocks) {
  Add("a<b>&c");
  Add("a");
  // The placeholders in the block's arguments are filled before the block runs. The keyword must
  // arrive there unencoded, because &lt;b&gt;&amp; would not find the product named a<b>&c.
  shop.SetPage("class", "productsub",
               "{keyword}|{order}|{hot}|{gt_title}|<!--Begin:producttop(cid:{id};num:9;"
               "keyword:{keyword})-->{p_id}<!--End:producttop-->");
  shop.SetConfig({{"d_name", "Shop"}});
  EXPECT_EQ(visitor.Get("?t=class&classid=1&name=%3Cb%3E%26&order=abc&hot=2").text,
            "&lt;b&gt;&amp;|||kitchen,Shop|1");
}

TEST_F(ProductPages, TheDetailPageShowsEvenAHiddenProductAndCountsTheView) {
  AddAttribute(1, "color:red,blue", 1);
  shop.db().Update("Kestrune_ProductClass", cups, {{"d_manufacturer", "窑口"}});
  // The keyword line of the page takes "cup" because the product's name contains it, ignoring
  // case; "pot" is not in the name, and "big" has the other type.
  shop.db().Insert("Kestrune_Keyword", {{"d_name", "cup"}, {"d_type", 0}});
  shop.db().Insert("Kestrune_Keyword", {{"d_name", "pot"}, {"d_type", 0}});
  shop.db().Insert("Kestrune_Keyword", {{"d_name", "big"}, {"d_type", 1}});
  const auto id = Add("Big Cup",
                      {{"d_displayflag", 0},
                       {"d_clicktimes", 41},
                       {"d_col1", "red"},
                       {"d_metarelativeflag", 1},
                       {"d_content", "<p>"}},
                      Yuan("1234.5"));
  // A discount of 8 means eight tenths: 1234.5 * 8 / 10 = 987.60.
  shop.db().Insert("Kestrune_ProductDiscount",
                   {{"d_productid", id}, {"d_levelid", 1}, {"d_discount", 8}});
  shop.SetPage("productdetail", "productdetail",
               "{gt_title}|{gt_metakey}|{pname}|{manufacturer}|{webprice}|{trueprice}|{clicks}|"
               "{content}|{col1name}={col1}{col2}<!--Begin:is(col2:1)-->2<!--End:is-->");

  // The page shows the 41 clicks from before this view, while the row already holds 42.
  EXPECT_EQ(Detail("1").text, "Big Cup|cup|kitchen|无窑口|1,234.50|987.60|41|<p>|color=red");
  EXPECT_EQ(shop.Row("Kestrune_Product", id).Int("d_clicktimes"), 42);

  for (const char* bad : {"", "1x", "2", "1e30"}) EXPECT_EQ(Detail(bad).alert(), kBadParameter);
  // The product's own class remains, but with its parent gone the page is refused and the view is
  // not counted.
  shop.db().Execute("delete from Kestrune_ProductClass where d_id = ?", kitchen);
  EXPECT_EQ(Detail("1").alert(), kBadParameter);
  EXPECT_EQ(shop.Row("Kestrune_Product", id).Int("d_clicktimes"), 42);
}

TEST_F(ProductPages, SimultaneousViewsAreEachCountedOnce) {
  // The last view was the day before but in the same week, so the day counter starts again and the
  // week counter goes on.
  const Fields seen_yesterday = {
      {"d_lastclicktime", At("2024-03-14 23:00")}, {"d_dayclicktimes", 5}, {"d_weekclicktimes", 5}};
  Add("often", seen_yesterday);
  Add("seldom", seen_yesterday);
  shop.SetPage("productdetail", "productdetail", "{id}");
  InParallel(40, [&] {
    for (const char* id : {"1", "2", "1"}) EXPECT_EQ(Detail(id).text, id);
  });
  // Product 1 is viewed twice in each of 40 runs: 80 in total, 80 for the day without the old 5,
  // and 85 for the week. A second reset of the day counter among parallel views would lose some.
  EXPECT_THAT(
      shop.Column(Sql("select d_clicktimes || '/' || d_dayclicktimes || '/' || d_weekclicktimes"
                      " from Kestrune_Product order by d_id")),
      ElementsAre("80/80/85", "40/40/45"));
}

TEST_F(ProductPages, RelatedProductsShareAKeyword) {
  shop.db().Insert("Kestrune_Keyword", {{"d_name", "tea"}, {"d_type", 1}});
  shop.db().Insert("Kestrune_Keyword", {{"d_name", "pot"}, {"d_type", 1}});
  // Keywords are compared one by one, without surrounding spaces and ignoring case: "a" matches
  // "A" in product 2 but not "ab" in product 6.
  Add("1", {{"d_keyword", "a| b"}});
  Add("2", {{"d_keyword", "x|A"}});
  Add("3 teapot", {{"d_keyword", "|a|"}});
  Add("4", {{"d_keyword", "b|y"}});
  // Shares a keyword with product 1 but is hidden, so it must not be listed.
  Add("5 tea", {{"d_keyword", "a"}, {"d_displayflag", 0}});
  Add("6", {{"d_keyword", "|ab|"}});
  // Has no keywords of its own; product 3 is related to it through the stored words "tea" and
  // "pot", which both names contain.
  Add("7 Teapot", {{"d_relativeflag", 1}});
  // Empty keywords match nothing, not even one another.
  Add("8", {{"d_keyword", "||"}});
  shop.SetPage("productdetail", "productdetail",
               "<!--Begin:productrelative(id:{id})-->{p_id}<!--End:productrelative-->|"
               "<!--Begin:productrelative(id:{id};num:2)-->{p_id}<!--End:productrelative-->");

  // Newest first and without the product itself; num:2 keeps the first two.
  EXPECT_EQ(Detail("1").text, "432|43");
  EXPECT_EQ(Detail("7").text, "3|3");
  EXPECT_EQ(Detail("8").text, "|");
}

}  // namespace
}  // namespace kestrune
