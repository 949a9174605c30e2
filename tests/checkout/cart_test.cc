/*
 * Checks how the shop reads, prices, changes and empties a cart kept in a cookie. An entry is a
 * key, a count and a points flag, with B between fields and A between entries; in the key, D
 * follows a product, E parts its choices and C parts the products of a series. The constructor
 * stocks the four products whose ids those keys spell out, so their order matters. The tests set
 * the cookie, request a page and compare the text, the alert or the cookie that results.
 */
#include "checkout/checkout_fixture.h"

namespace kestrune {
namespace {

class Cart : public CheckoutTest {
 protected:
  Cart() {
    AddGoods("杯", Yuan("1234.5"), {{"d_wbflag", 1}, {"d_wbnum", 30}});
    AddGoods("衫", Yuan(50), {{"d_col1", "红,蓝"}, {"d_col2", "棉"}, {"d_col3", "S, M,<L>"}});
    AddGoods("帽", Yuan(20), {{"d_col1", "黑,白"}});
    AddGoods("套装", Yuan(60), {{"d_seriesflag", 1}, {"d_col1", "x,y"}});
    // The members go in as 3, 1, 2, yet the series keys below list product 2 before 3. Product 1
    // has no options and so takes no part in the key.
    for (const int member : {3, 1, 2}) {
      shop.db().Insert("Kestrune_ProductSeries", {{"d_seriesid", 4}, {"d_productid", member}});
    }
    for (const auto& [order, name] : {std::pair(1, "颜色:红,蓝"), std::pair(3, "尺码")}) {
      shop.db().Insert("Kestrune_ProductClassSub", {{"d_classid", goods_class},
                                                    {"d_order", order},
                                                    {"d_typeflag", order == 1 ? 2 : 0},
                                                    {"d_name", name}});
    }
    shop.SetPage(
        "rows", "none",
        "<!--Begin:cartlist()-->[{p_idstr} x{p_num} {p_wbflag}{p_attach}]<!--End:cartlist-->");
  }

  std::string Rows(Browser& browser, std::string_view cart) {
    browser.SetCookie(kCartCookie, cart);
    return browser.Get("?t=rows").text;
  }
};

// An entry with a wrong number of fields is dropped, a count is mended (-3 reads as 1, 3.5 as 4),
// and choices that do not fit fall back to the bare key. Indexes count from 0, so 2D1E0 is the
// second colour and the first size.
TEST_F(Cart, ReadsOnlyWhatFitsItsFormatAndTheProduct) {
  const std::pair<const char*, const char*> cases[] = {
      {"a01b0bb2b0A", "[1B0B x2 2]"},
      {"1B0BB1A1B0BB1B0B0A0B0BB1B0AXB0BB1B0A99B0BB1B0A1B<I>BB1B0A3B0BB1B0", "[3B0B x1 2]"},
      {"1B0BB-3B0A3B0B3D0B3.5B0", "[1B0B x1 2][3B0B x4 2]"},
      {"2B1B2D1E0B1B0", "[2B1B2D1E0 x1 2衫(颜色:蓝,尺码:S)]"},
      {"4B2B2D0E0C3D1B1B0", "[4B2B2D0E0C3D1 x1 2衫(颜色:红,尺码:S);帽(颜色:白)]"},
      {"2B1B2D2E0B1B0", "[2B0B x1 2]"},    // an option that is gone
      {"3B1B2D1E0B1B0", "[3B0B x1 2]"},    // a cheap product described as a dear one
      {"3B1B3D0C3D1B1B0", "[3B0B x1 2]"},  // or as two
      {"4B2B2D0E0B1B0", "[4B0B x1 2]"},
  };
  for (const auto& [cart, rows] : cases) EXPECT_EQ(Rows(visitor, cart), rows) << cart;
}

TEST_F(Cart, PricesAtTheLevelAndTakesPointsOnlyWhereAllowed) {
  shop.db().Update("Kestrune_UserLevel", 2, {{"d_discount", 9.5}});
  shop.db().Insert("Kestrune_ProductDiscount",
                   {{"d_productid", 3}, {"d_levelid", 2}, {"d_discount", 5.0}});
  shop.SetPage("sums", "none",
               "<!--Begin:cartstat()-->{cart_num} {cart_trueprice} {cart_webprice} "
               "{cart_wbnum}<!--End:cartstat-->");
  Browser bob = shop.Member(shop.AddMember("bob"));
  EXPECT_EQ(bob.Get("?t=sums").text, "0 0.00 0.00 0");

  // 1172.775 is rounded before it is doubled.
  EXPECT_EQ(Rows(bob, "1B0BB2B0A3B0BB1B1"), "[1B0B x2 0][3B0B x1 2]");
  // Two at 1172.78 make 2345.56, and 20 at half price adds 10: the product's own discount replaces
  // the level's. The leading 2 counts entries, not pieces.
  EXPECT_EQ(bob.Get("?t=sums").text, "2 2,355.56 2,489.00 0");
  EXPECT_EQ(Rows(bob, "1B0BB2B1"), "[1B0B x2 1]");
  // Two pieces at 30 points make 60, and an entry paid in points adds nothing to either price.
  EXPECT_EQ(bob.Get("?t=sums").text, "1 0.00 0.00 60");

  EXPECT_EQ(Rows(visitor, "1B0BB2B1"), "[1B0B x2 2]");
  shop.SetConfig({{"d_wbflag", 0}});
  EXPECT_EQ(Rows(bob, "1B0BB2B1"), "[1B0B x2 2]");
}

TEST_F(Cart, AddsAProductOnceItsChoicesAreMade) {
  for (const char* address : {"?t=cartadd&productid=x", "?t=cartaddsave&productid=99"}) {
    EXPECT_EQ(visitor.Get(address).alert(), "提示：参数错误，无效的商品ID！");
  }
  EXPECT_EQ(visitor.Get("?t=cartadd&productid=1").redirect(), "?t=cartaddsave&productid=1");
  EXPECT_THAT(
      visitor.Get("?t=cartadd&productid=4").text,
      HasSubstr("name='prop2' size=1><option value='0'>S</option><option value='1'>M</option>"
                "<option value='2'>&lt;L&gt;</option></select>"));
  // Product 2 needs exactly two indexes, the first below 2 and the second below 3. Anything else
  // sends the buyer back to choose.
  for (const char* choice : {"", "1", "1,2,0", "1,3", "1,x"}) {
    EXPECT_EQ(visitor.Post("?t=cartaddsave&productid=2", {{"prop2", choice}}).redirect(),
              "?t=cartadd&productid=2");
  }
  EXPECT_EQ(visitor.Get("?t=cartaddsave&productid=4&prop2=0,0").redirect(),
            "?t=cartadd&productid=4");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "");

  visitor.SetCookie(kCartCookie, "1B0BB5B1");
  // 01 reads as product 1, whose entry is replaced, not raised: 5 pieces with points become 1
  // without.
  visitor.Get("?t=cartaddsave&productid=01");
  visitor.Get("?t=cartaddsave&productid=2&prop2=-1&prop2=-2.5");  // made whole and positive
  const Answer added = visitor.Get("?t=cartaddsave&productid=4&prop2=0,0&prop3=1");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB1B0A2B1B2D1E2B1B0A4B2B2D0E0C3D1B1B0");
  EXPECT_THAT(added.text, HasSubstr("共有 3 种商品"));
}

TEST_F(Cart, ChangesAndDeletesByTheKeyShown) {
  visitor.SetCookie(kCartCookie, "01B0BB1B0A2B1B2D9E9B1B0A3B1B3D1B1B0");
  // Keys match as the page shows them, so 2B0B finds the entry whose choices 9E9 do not exist. A
  // count that is no number becomes 1, which keeps the A and B inside it from starting a new
  // entry. Keys absent from the cart add nothing.
  const Answer changed = visitor.Post("?t=cartmodi", {{"cartnum", 2000000000},
                                                      {"idstr1", "1b0b"},
                                                      {"num1", 5},
                                                      {"wb1", 1},
                                                      {"idstr2", "2B0B"},
                                                      {"num2", "7A3B0BB9"},
                                                      {"wb2", "yes"},
                                                      {"idstr3", kHostileText},
                                                      {"idstr4", "1B1B2D0E0"},
                                                      {"num4", 9}});
  EXPECT_EQ(changed.alert(), "提示：购物车中的商品修改成功！");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB5B1A2B0BB1B0A3B1B3D1B1B0");
  EXPECT_EQ(visitor.Get("?t=cartmodi&go=orderform").redirect(), "?t=orderform");

  visitor.SetCookie(kCartCookie, "2B1B2D9E9B1B0A1B0BB1B0A02B0BB1B0");
  // The first and the last entry both show as 2B0B, so one request removes the two.
  EXPECT_EQ(visitor.Get("?t=cartdel&idstr=2b0b").alert(), "提示：购物车中的商品删除成功！");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB1B0");
  EXPECT_EQ(visitor.Get("?t=cartempty").redirect(), "?t=cartlist");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "");
}

TEST_F(Cart, AForeignPageNeitherReadsNorChangesTheCart) {
  visitor.SetCookie(kCartCookie, "1B0BB1B0A3B0BB1B0");
  visitor.headers.Set("Sec-Fetch-Site", "cross-site");
  for (const char* action : {"?t=cartempty", "?t=cartdel&idstr=1B0B", "?t=cartmodi&cartnum=0"}) {
    visitor.Get(action);
    EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB1B0A3B0BB1B0") << action;
  }
  visitor.headers.Set("Sec-Fetch-Site", "same-origin");
  visitor.Get("?t=cartempty");
  EXPECT_EQ(visitor.Cookie(kCartCookie), "");
}

TEST_F(Cart, RefusesWhatItCouldNotKeep) {
  shop.db().Update("Kestrune_Product", 1, {{"d_webprice", Yuan(900000)}});
  // 900000 yuan times 2000000000 would be 1.8e15 yuan.
  EXPECT_EQ(visitor.Get("?t=cartmodi&cartnum=1&idstr1=1B0B&num1=2000000000").alert(),
            kBadParameter);

  std::string full = "1B0BB1B0";
  while (full.size() < 3995) full += "A1B0BB1B0";
  // The cart is now 8 + 443 * 9 = 3995 characters long, and the new entry with its A would add 12.
  // A refusal must leave the old cart as it was.
  visitor.SetCookie(kCartCookie, full);
  EXPECT_THAT(visitor.Get("?t=cartaddsave&productid=3&prop3=0").alert(), HasSubstr("购物车已满"));
  EXPECT_EQ(visitor.Cookie(kCartCookie), full);
}

}  // namespace
}  // namespace kestrune
