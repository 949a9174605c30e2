/*
 * Checks that a card product's d_stock stays equal to the number of its unsold cards through
 * saves, edits, deletes, copies and sales. The fixture posts two products, which get cards 1 to 3
 * and card 4. The tests then act through admin pages or mark a card sold in the database, and
 * Stocks() compares both counts before returning one.
 */
#include "catalogue_fixture.h"

namespace kestrune {
namespace {

class CardStock : public CatalogueTest {
 protected:
  CardStock() {
    // The blank line makes no card, so this gives three; the d_stock of 10 that ProductForm adds
    // has no effect.
    Save({{"d_entityflag", 0}, {"d_nonentitystock", "A1\r\n \r\n B2 \r\nC3\r\n"}});
    Save({{"d_entityflag", 0}, {"d_nonentitystock", "D4"}});
  }

  Answer Cards(const std::string& action, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_productvirtual&productid=1&action=" + action, form);
  }

  void Sell(std::int64_t card) {
    shop.db().Update("Kestrune_ProductVirtual", card, {{"d_saleflag", 1}, {"d_orderid", 7}});
    shop.db().Execute("update Kestrune_Product set d_stock = d_stock - 1 where d_id = 1");
  }

  // The stock of every product, once it is seen to be the number of its unsold cards.
  std::vector<std::string> Stocks() {
    EXPECT_EQ(OfProducts("d_stock"),
              shop.Column(Sql("select (select count(*) from Kestrune_ProductVirtual v where"
                              " v.d_productid = p.d_id and d_saleflag = 0)"
                              " from Kestrune_Product p order by d_id")));
    return OfProducts("d_stock");
  }
};

TEST_F(CardStock, ADeleteCountsTheUnsoldCardsThatReallyWent) {
  EXPECT_THAT(Stocks(), ElementsAre("3", "1"));
  EXPECT_EQ(Cards("del", {{"selectdel", "2|0, 3"}}).alert(), kBadParameter);
  Sell(1);
  // Both flags are out of date, and card 4 is another product's.
  for (int time = 0; time < 2; ++time) {
    // Card 1 is sold, so only card 2 lowers product 1's count, once though named twice: 2 - 1 = 1.
    // Card 4 is charged to product 2, and the second round changes nothing.
    Cards("del", {{"selectdel", "1|0, 2|1, 2|0, 4|0"}});
    EXPECT_THAT(Stocks(), ElementsAre("1", "0"));
  }
}

TEST_F(CardStock, SimultaneousActionsKeepTheCount) {
  InParallel(8, [&] {
    Cards("save", {{"d_memo", "x\r\ny"}});
    Cards("del", {{"selectdel", "1|0, 2|0, 5|0"}});
  });
  // 3 + 8 * 2 saved - cards 1, 2 and 5 = 16. Each run saves before it deletes, so card 5 is there
  // to go.
  EXPECT_THAT(Stocks(), ElementsAre("16", "1"));
}

TEST_F(CardStock, NoOtherPageCanSetTheCount) {
  Sell(1);
  EXPECT_TRUE(Products("action=update&id=1", ProductForm({{"d_stock", 99}})).Has("修改商品成功！"));
  EXPECT_EQ(Products("action=stocksave&id=1", {{"d_stock", 99}}).alert(), kBadParameter);
  Products("action=copysome&flag=1", {{"hiddenarticleidlist", 1}, {"d_toid", other_leaf}});
  // The copy gets only the two unsold cards.
  EXPECT_THAT(Stocks(), ElementsAre("2", "1", "2"));
  // The buyer's order shows its cards by this column.
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_ProductVirtual where d_orderid = 7"), 1);
}

TEST_F(CardStock, AnEditedCardKeepsItsLineBreak) {
  // Unlike a save, an update doesn't split the text at line breaks into several cards.
  Cards("update&id=1", {{"d_memo", "号<1>\r\n密码"}});
  EXPECT_THAT(Cards("edit&id=1").text, HasSubstr(">号&lt;1&gt;\r\n密码</textarea>"));
  EXPECT_EQ(Cards("update&id=9", {{"d_memo", "x"}}).alert(), kBadParameter);
  EXPECT_EQ(Cards("save", {{"d_memo", " "}}).alert(), "提示：详细信息不能为空！");
  EXPECT_THAT(Stocks(), ElementsAre("3", "1"));
}

}  // namespace
}  // namespace kestrune
