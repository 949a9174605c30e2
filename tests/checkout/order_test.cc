/*
 * Runs purchases through the shop's pages and then reads the database to see what they left. A
 * test adds goods, the first of which gets id 1, and hands a cart string with form changes to Buy
 * or posts the form itself. The order passes from form and preview to the commit, where a prepaid
 * one also settles the balance and hands out cards. Alerts, fees, balances, stocks and card owners
 * are checked, once with ten purchases in parallel.
 */
#include "checkout/checkout_fixture.h"
#include "core/cards.h"

namespace kestrune {
namespace {

class Order : public CheckoutTest {
 protected:
  // The product is offered while the money spent on goods lies between from and to, and the buyer
  // pays extra for it.
  void AddGiftRule(std::int64_t product, int from, int to, int extra) {
    shop.db().Insert("Kestrune_Gift", {{"d_productid", product},
                                       {"d_price", Yuan(from)},
                                       {"d_maxprice", Yuan(to)},
                                       {"d_additionalprice", Yuan(extra)}});
  }

  Browser RichMember(int yuan, int points = 0) {
    return shop.Member(
        shop.AddMember("bob", {{"d_rmbbalance", Yuan(yuan)}, {"d_wbbalance", points}}));
  }

  const UrlParameters prepaid = {{"o_payid", "0-0"}};
};

TEST_F(Order, IsRefusedForItsFirstFaultWithNothingStored) {
  AddGoods("杯", Yuan(40), {{"d_stock", 3}, {"d_col1", "a,b"}});
  AddGiftRule(AddGoods("袋", Yuan(5)), 41, 99, 0);
  // Each entry changes an otherwise acceptable form. The first breaks two fields, which shows that
  // the name is checked before the address, and a blank name counts as missing.
  const std::pair<UrlParameters, const char*> cases[] = {
      {{{"o_rname", " "}, {"o_raddress", ""}}, "提示：收货人姓名必须填写！"},
      {{{"o_raddress", ""}}, "提示：收货人地址必须填写！"},
      {{{"o_rpostcode", "x"}}, "提示：收货人邮编必须填写，并且必须为数字！"},
      {{{"o_remail", ""}}, "提示：收货人Email必须填写！"},
      {{{"o_remail", "z@"}}, "提示：收货人Email格式不对！"},
      {{{"o_rtel", ""}}, "提示：收货人电话必须填写！"},
      {{{"o_payid", "10-1"}}, "提示：请选择支付方式！"},
      {{{"o_deliverid", ""}}, "提示：请选择配送方式！"},
      {{{"o_invoiceflag", "01"}}, "提示：请选择是否需要发票！"},
      {{{"o_invoiceflag", "1"}}, "提示：请填写发票的抬头！"},
      {{{"o_giftid", "x"}}, "提示：赠品错误！"},
      {{{"o_giftid", 1}}, "提示：赠品ID错误！"},
      {{{"o_giftid", 2}}, "提示：您的消费还没有办法赠送本赠品！"},
      {{{"o_payid", "4-1"}}, "提示：支付ID错误！"},
      {{{"o_payid", "0-"}}, "提示：支付ID错误！"},
      {{{"o_payid", "2-1"}}, "提示：支付ID错误！"},  // not enabled
      {{{"o_payid", "3-1"}}, "提示：支付ID错误！"},
      {{{"o_deliverid", "9e99"}}, "提示：配送ID错误！"},
      {prepaid, "提示：您预付款余额不够支付,请在线先存款！"},
  };
  // In a cart string A parts the lines and B the fields of a line. The product id comes first, the
  // quantity fourth, and a last field of 1 pays with points, so 1B0BB1B0 is one cup for money.
  for (const auto& [changes, message] : cases) {
    EXPECT_EQ(Buy(visitor, "1B0BB1B0", changes).alert(), message) << EncodeQuery(changes);
  }
  EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB1B0");
  // Stock is compared with the total over a product's lines: 2 and 2 would each fit into 3, but 4
  // do not.
  EXPECT_EQ(Buy(visitor, "1B1B1D0B2B0A1B1B1D1B2B0").alert(), "提示：商品杯库存不足！");
  // Two cups cost 80, which is inside the gift rule's range, so the level's flag is what refuses
  // the gift.
  shop.db().Update("Kestrune_UserLevel", 1, {{"d_giftflag", 0}});
  EXPECT_EQ(Buy(visitor, "1B0BB2B0", {{"o_giftid", 2}}).alert(), "提示：本等级不能获得赠品！");
  EXPECT_EQ(shop.Count("Kestrune_Order"), 0);

  shop.db().Update("Kestrune_Product", 1, {{"d_stockorderflag", 1}});
  EXPECT_EQ(Buy(visitor, "1B0BB4B0").alert(), "");
}

TEST_F(Order, MeetsTheSameLimitsOnTheFormAndAtTheCommit) {
  AddGoods("杯", Yuan("49.5"), {{"d_wbflag", 1}, {"d_wbnum", 30}, {"d_col1", "a,b"}});
  shop.db().Update("Kestrune_UserLevel", 2, {{"d_orderlimitednum", Yuan("49.5")}});
  Browser bob = RichMember(0, 30);
  // A cup costs 30 points and Bob has 30, so two cups fail. One cup for points leaves 0 yuan,
  // below the minimum of 49.5. A second cup for money reaches 49.5 exactly, which is enough. That
  // cart comes last because its commit spends the points.
  const std::pair<const char*, const char*> cases[] = {
      {"99B0BB1B0", "提示：请先购买商品！"},
      {"1B0BB2B1", "提示：您的虚拟币余额不够购买产品！"},
      {"1B0BB1B1", "提示：单次下单金额最少不低于49.5元！"},
      {"1B0BB1B1A1B1B1D0B1B0", ""},
  };
  for (const auto& [cart, message] : cases) {
    bob.SetCookie(kCartCookie, cart);
    EXPECT_EQ(bob.Get("?t=orderform").alert(), message);
    EXPECT_EQ(Buy(bob, cart).alert(), message);
  }
  shop.db().Execute("delete from Kestrune_User");
  EXPECT_EQ(Buy(bob, "1B0BB1B0").alert(), "提示：获取用户信息错误！");
}

TEST_F(Order, CostsWhatTheFormAndThePreviewSaid) {
  AddGoods("杯", Yuan("411.5"), {{"d_weight", 0.75}, {"d_wbgived", 4}, {"d_code", "C1"}});
  const std::int64_t gift = AddGoods("袋", Yuan(30), {{"d_weight", 0.25}});
  AddGiftRule(gift, 0, 1234, 9);
  // Three cups cost 1234.50, just past the first range, so the gift costs 3 and not 9.
  AddGiftRule(gift, 1234, 2000, 3);
  EnableGateway(1, {{"d_rate", 1.5}, {"d_min", Yuan(2)}});
  shop.SetConfig({{"d_invoiceflag", 1}, {"d_invoicerate", 5.0}});
  visitor.SetCookie(kCartCookie, "1B0BB3B0");

  const Answer form = visitor.Get("?t=orderform");
  // Without the gift the goods weigh 2.25 and delivery is 16.25. The payment fee is 1.5% of
  // 1234.50, 18.5175 rounded to 18.52; the invoice takes 5%, 61.725 rounded to 61.73.
  for (const char* part : {"&yen;16.25", "手续费 &yen;18.52", "加收 &yen;61.73", "加 &yen;3.00"}) {
    EXPECT_TRUE(form.Has(part)) << part;
  }
  EXPECT_FALSE(form.Has("加 &yen;9.00") || form.Has("k3y") || form.Has("value=\"2-2\""));

  const UrlParameters posted = OrderForm({{"o_payid", "2-01"},
                                          {"o_giftid", gift},
                                          {"o_invoiceflag", 1},
                                          {"o_invoiceheader", kHostileText},
                                          {"o_rname", kHostileText},
                                          {"o_memo", kHostileText}});
  const Answer preview = visitor.Post("?t=orderpreview", posted);
  EXPECT_TRUE(preview.Has("&yen;1,335.25"));  // 1234.50 + 3 + 18.52 + 17.50 + 61.73
  EXPECT_TRUE(preview.Has("<input type=hidden name='o_giftid' value=\"2\">"));
  EXPECT_EQ(shop.Count("Kestrune_Order"), 0);

  const Answer done = visitor.Post("?t=orderok", posted);
  EXPECT_TRUE(done.Has("name='v_amount' value=\"1335.25\""));
  EXPECT_FALSE(preview.Has("<script>x") || done.Has("<script>x") || done.Has("k3y"));
  const DbRow order = shop.Row("Kestrune_Order", 1);
  // d_productmoney includes the 3 for the gift, but both percentages are taken from 1234.50 alone:
  // 1.5% of 1237.50 would give 18.56.
  for (const auto& [column, amount] : {std::pair("d_totalmoney", "1335.25"),
                                       {"d_productmoney", "1237.5"},
                                       {"d_payfee", "18.52"},
                                       {"d_deliverfee", "17.5"},
                                       {"d_invoicefee", "61.73"}}) {
    EXPECT_EQ(order.Amount(column), Yuan(amount)) << column;
  }
  // The gift is left out of d_totalnum but adds its 0.25 to d_weight.
  for (const auto& [column, text] : {std::pair("d_orderid", "20240315103000"),
                                     {"d_state", "0"},
                                     {"d_username", ""},
                                     {"d_receiver", kHostileText},
                                     {"d_totalnum", "3"},
                                     {"d_givewbnum", "12"},
                                     {"d_weight", "2.5"},
                                     {"d_paytype", "2"},
                                     {"d_payid", "1"}}) {
    EXPECT_EQ(order.Text(column), text) << column;
  }
  const DbRow gift_line = shop.Row("Kestrune_OrderDetail", 2);
  EXPECT_TRUE(gift_line.Flag("d_giftflag") && gift_line.IsNull("d_entityflag"));
  EXPECT_EQ(gift_line.Amount("d_price"), Yuan(3));
  // The first commit emptied the cart, so a repeated post cannot order twice.
  EXPECT_EQ(visitor.Post("?t=orderok", posted).alert(), "提示：请先购买商品！");
}

TEST_F(Order, RoundsEachFeeOnceAndNeverFinerThanACent) {
  AddGoods("针", Yuan("0.33"), {{"d_weight", 1.015}});
  EnableGateway(1, {{"d_rate", 1.5}});
  shop.SetPage("orderpreview", "orderpreview",
               "{totaltrueprice} {payfee} {totalweight} {deliverfee} {sum}");
  const auto preview = [&](int precision, const char* cart) {
    shop.SetConfig({{"d_priceprecision", precision}});
    visitor.SetCookie(kCartCookie, cart);
    return visitor.Post("?t=orderpreview", OrderForm({{"o_payid", "2-1"}})).text;
  };
  // The weight of 1.015 becomes 1.02 before delivery is worked out, 5 + 5 * 1.02 = 10.10;
  // unrounded it would come to 10.08.
  EXPECT_EQ(preview(2, "1B0BB1B0"), "0.33 0.00 1.02 10.10 10.43");  // the fee is 0.00495
  // At one decimal the unit price is cut to 0.3 before multiplying, so 20 cost 6.00 and not 6.60.
  EXPECT_EQ(preview(1, "1B0BB20B0"), "6.00 0.10 20.3 106.50 112.60");
  shop.db().Update("Kestrune_Product", 1, {{"d_webprice", Yuan("0.335")}});
  // Four decimals are held to cents: 0.335 becomes 0.34, ten cost 3.40, and the fee of 0.051
  // becomes 0.05.
  EXPECT_EQ(preview(4, "1B0BB10B0"), "3.40 0.05 10.15 55.75 59.20");
}

TEST_F(Order, FromTheBalanceIsSettledAtOnce) {
  AddGoods("杯", Yuan(45), {{"d_wbgived", 5}});
  AddGoods("本", Yuan(99), {{"d_wbflag", 1}, {"d_wbnum", 30}, {"d_wbgived", 7}});
  Browser bob = RichMember(100, 40);
  EXPECT_THAT(Buy(bob, "1B0BB3B0", prepaid).alert(), HasSubstr("余额不够"));
  EXPECT_TRUE(Buy(bob, "1B0BB2B0A2B0BB1B1", prepaid).Has("订单已支付"));

  EXPECT_THAT(Ledger(), ElementsAre("100 +0 -100 =0 预付款支付购买商品,订单号为:20240315103000"));
  const DbRow member = shop.MemberRow("bob");
  EXPECT_EQ(member.Amount("d_rmbbalance"), Yuan(0));
  EXPECT_EQ(member.Amount("d_rmbused"), Yuan(100));
  // 40 points less 30 spent plus 10 earned leave 20. The cups earn 2 * 5; the book earns nothing
  // because points paid for it.
  EXPECT_THAT((std::vector{member.Int("d_wbbalance"), member.Int("d_wbused"), member.Int("d_wb")}),
              ElementsAre(20, 30, 10));
  EXPECT_EQ(State(1), 5);
  const DbRow cup = shop.Row("Kestrune_Product", 1);
  EXPECT_EQ(cup.Amount("d_saleaccount"), Yuan(90));
  EXPECT_EQ(cup.Int("d_stock"), 100);
  EXPECT_EQ(shop.Row("Kestrune_OrderDetail", 2).Amount("d_price"), Money());
}

TEST_F(Order, RefundedInTheConsoleLeavesTheMemberAsBefore) {
  AddGoods("杯", Yuan(45), {{"d_wbgived", 10}});
  AddGoods("本", Yuan(99), {{"d_wbflag", 1}, {"d_wbnum", 50}});
  Browser bob = shop.Member(
      shop.AddMember("bob", {{"d_rmbbalance", Yuan(100)}, {"d_wb", 50}, {"d_wbbalance", 50}}));
  const auto figures = [&] {
    const DbRow member = shop.MemberRow("bob");
    return member.Amount("d_rmbbalance").ToString() + " " + member.Amount("d_rmbused").ToString() +
           " | " + member.Text("d_wb") + " " + member.Text("d_wbused") + " " +
           member.Text("d_wbbalance");
  };
  ASSERT_TRUE(Buy(bob, "1B0BB1B0A2B0BB1B1", prepaid).Has("订单已支付"));
  EXPECT_EQ(figures(), "45 55 | 60 50 10");

  // hiddenstate repeats the 5 that payment gave the order, and d_state asks for 2. The refund must
  // also take back the 10 points earned.
  const Answer refund =
      admin.Post("?m=admin_order&action=setflag&id=1", {{"d_state", 2},
                                                        {"hiddenstate", 5},
                                                        {"d_receiver", "张三"},
                                                        {"d_receiveemail", "z@example.com"},
                                                        {"d_receivetel", "123"},
                                                        {"d_receivepostcode", "100000"},
                                                        {"d_receiveaddress", "北京"}});
  ASSERT_TRUE(refund.Has("修改订单信息成功"));
  EXPECT_EQ(figures(), "100 0 | 50 0 50");
}

TEST_F(Order, CannotSpendTheBalanceAtAForeignPagesBidding) {
  AddGoods("杯", Yuan(45));
  Browser bob = RichMember(100);
  bob.headers.Add("Sec-Fetch-Site", "cross-site");
  // Neither the session nor the cart reaches the commit, so there is nothing to order.
  EXPECT_EQ(Buy(bob, "1B0BB1B0", prepaid).alert(), "提示：请先购买商品！");
  EXPECT_EQ(shop.Balance("bob"), Yuan(100));
  EXPECT_EQ(shop.Count("Kestrune_Order"), 0);
}

TEST_F(Order, GetsCardsForAllOfItsLinesOrForNone) {
  AddCardGoods("甲", Yuan(1), 4);
  AddCardGoods("乙", Yuan(1), 1);
  AddGoods("杯", Yuan(1));
  Browser bob = RichMember(100);

  // The two lines for 甲 want 3 + 2 of its 4 cards. The order is still paid, but even the card of 乙
  // that was there stays unowned.
  EXPECT_TRUE(Buy(bob, "2B0BB1B0A1B1B1D0B3B0A1B1B1D1B2B0", prepaid).Has("卡号暂时缺货"));
  EXPECT_THAT(CardOwners(), testing::Each("0"));
  EXPECT_TRUE(Buy(bob, "1B1B1D0B2B0A1B1B1D1B1B0", prepaid).Has("甲-3"));
  // This order mixes a card with ordinary goods, so it stays in state 5, while order 2 with cards
  // alone reaches 6.
  Buy(bob, "2B0BB1B0A3B0BB1B0", prepaid);
  EXPECT_FALSE(Buy(bob, "1B0BB1B0").Has("甲-"));  // not paid yet

  EXPECT_THAT(CardOwners(), ElementsAre("2", "2", "2", "0", "3"));
  EXPECT_THAT((std::vector{State(1), State(2), State(3), State(4)}), ElementsAre(5, 6, 5, 0));
  EXPECT_THAT(shop.Column(Sql("select d_stock from Kestrune_Product order by d_id")),
              ElementsAre("97", "99", "100"));
}

TEST_F(Order, KeepsCardsClaimedBeforePaymentAndLosesNoneThatAreReleased) {
  AddCardGoods("甲", Yuan(1), 3);
  Buy(visitor, "1B0BB2B0");
  Transaction tx(shop.db());
  const auto claim = [&] { return ClaimCards(shop.db(), shop.Row("Kestrune_OrderDetail", 1)); };
  ReleaseCards(shop.db(), claim().value());
  EXPECT_THAT(CardOwners(), testing::Each("0"));
  EXPECT_FALSE(shop.Row("Kestrune_OrderDetail", 1).Flag("d_sendflag"));

  EXPECT_EQ(claim().value().cards.back().id(), 2);
  // The order already holds cards 1 and 2, so it must keep those, leave card 3 alone and lower the
  // stock by 2 just once.
  EXPECT_TRUE(HandOutCards(shop.db(), 1));
  EXPECT_THAT(CardOwners(), ElementsAre("1", "1", "0"));
  EXPECT_EQ(shop.Row("Kestrune_Product", 1).Int("d_stock"), 98);
}

TEST_F(Order, TenAtOnceShareOneBalanceAndOneCardStock) {
  AddCardGoods("甲", Yuan(10), 5);
  const Browser bob = RichMember(130);
  // Each purchase costs 2 * 10 plus 10 for delivery, so 130 pays for four and leaves 10. Every
  // thread uses its own copy of the browser.
  InParallel(10, [&] {
    Browser tab = bob;
    Buy(tab, "1B0BB2B0", prepaid);
  });
  EXPECT_EQ(shop.Balance("bob"), Yuan(10));
  EXPECT_EQ(Ledger().size(), 4);
  // Two orders use up 4 of the 5 cards. The others need 2 and find 1, so they take none.
  EXPECT_THAT(shop.Column(Sql("select d_state from Kestrune_Order order by d_id")),
              ElementsAre("6", "6", "5", "5"));
  EXPECT_THAT(CardOwners(), ElementsAre("1", "1", "2", "2", "0"));
}

}  // namespace
}  // namespace kestrune
