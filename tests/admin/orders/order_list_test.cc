/*
 * Checks the admin order list with its search, paging and deletion, and the page of a single
 * order. The tests insert orders with AddOrder() and request the pages as `admin`. Results are
 * read either as the order numbers that Listed() extracts or as fragments of the page's HTML.
 * Dates rest on the test shop's clock, which stands at 2024-03-15 unless a test advances it.
 */
#include "order_fixture.h"

namespace kestrune {
namespace {

using ::testing::ElementsAreArray;

class OrderList : public OrderTest {};

TEST_F(OrderList, SearchesByNumberStateAndWholeDays) {
  // The first two orders lie on the first and last second of March 1, so a search for that single
  // day must include both ends. The numbers are given explicitly so that parts of them can be
  // searched.
  AddOrder("bob", kOrderNew,
           {{"d_orderid", "20240301000000"}, {"d_addtime", At("2024-03-01 00:00")}});
  AddOrder("bob", kOrderPaid,
           {{"d_orderid", "20240301235959"}, {"d_addtime", At("2024-03-01 23:59:59")}});
  AddOrder("", kOrderPaid,
           {{"d_orderid", "20240302120000"}, {"d_addtime", At("2024-03-02 12:00")}});
  AddOrder("eve", kOrderShipped,
           {{"d_orderid", "20240315103000"}, {"d_addtime", At("2024-03-15 10:30")}});
  const std::string kMarch1 = "&qsyear=2024&qsmonth=3&qsday=1&qeyear=2024&qemonth=3&qeday=1";
  // Results come newest first. A number is matched anywhere inside: "1235" is found in
  // 20240301235959, across the day and the hour. A state of "x" is ignored, while 0 is a real
  // state and does filter. Months and days may have a leading zero.
  const struct {
    std::string query;
    std::vector<std::string> numbers;
  } cases[] = {
      {"", {"20240315103000", "20240302120000", "20240301235959", "20240301000000"}},
      {"&qorderno=0301", {"20240301235959", "20240301000000"}},
      {"&qorderno=1235", {"20240301235959"}},
      {"&qstate=5", {"20240302120000", "20240301235959"}},
      {"&qstate=x", {"20240315103000", "20240302120000", "20240301235959", "20240301000000"}},
      {"&qstate=0" + kMarch1, {"20240301000000"}},
      // The end day counts until its last second.
      {kMarch1, {"20240301235959", "20240301000000"}},
      {"&qsyear=2024&qsmonth=03&qsday=02&qeyear=2024&qemonth=12&qeday=31",
       {"20240315103000", "20240302120000"}},
      {"&qsyear=2024&qsmonth=3&qsday=16&qeyear=2024&qemonth=3&qeday=31", {}},
  };
  for (const auto& [query, numbers] : cases) {
    EXPECT_THAT(Listed(query), ElementsAreArray(numbers)) << query;
  }
  // No order has state 7, so the page shows its notice for an empty list instead of rows.
  EXPECT_THAT(admin.Get("?m=admin_order&qstate=7").text, HasSubstr("暂无此类数据！"));
}

TEST_F(OrderList, RefusesDatesThatAreNone) {
  // A date given in part is refused, not ignored. The start is checked first: in the second case
  // both dates are wrong, and the start is reported. February 29 exists in 2024, so the next case
  // fails at month 13. The last state is all digits but exceeds 64 bits and is refused, unlike the
  // "x" that the search ignores.
  const std::pair<const char*, const char*> cases[] = {
      {"&qsday=5&qeyear=2024&qemonth=1&qeday=1", "开始时间格式不对！"},
      {"&qsyear=2024&qsmonth=2&qsday=30&qeyear=x&qemonth=1&qeday=1", "开始时间格式不对！"},
      {"&qsyear=2024&qsmonth=2&qsday=29&qeyear=2024&qemonth=13&qeday=1", "结束时间格式不对！"},
      {"&qsyear=2024&qsmonth=2&qsday=29&qeday=1", "结束时间格式不对！"},
      {"&qstate=99999999999999999999", kBadParameter},
  };
  for (const auto& [query, message] : cases) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_order") + query).alert(), message) << query;
  }
}

TEST_F(OrderList, PagesRepeatTheSearch) {
  // With two orders to a page, the three paid ones fill page 1 with N3 and N2 and leave N1 for
  // page 2.
  shop.SetConfig({{"d_listnum", 2}});
  for (int i = 0; i < 3; ++i) {
    // Gives each order a later time, so that newest first is a definite order.
    shop.clock.Advance(60);
    AddOrder("bob", kOrderPaid);
  }
  // An unpaid order that must not count: the total for state 5 stays 3.
  AddOrder("bob", kOrderNew);
  const std::string first = admin.Get("?m=admin_order&qstate=5").text;
  EXPECT_THAT(first, HasSubstr("共<b>3</b>个"));
  // The link to the next page carries each search field even when empty, with & written as &amp;
  // inside the attribute. Without qstate=5 in it, page 2 would list other orders.
  EXPECT_THAT(first,
              HasSubstr("?m=admin_order&amp;qorderno=&amp;qstate=5&amp;qsyear=&amp;"
                        "qsmonth=&amp;qsday=&amp;qeyear=&amp;qemonth=&amp;qeday=&amp;page=2"));
  EXPECT_THAT(Listed("&qstate=5&page=2"), ElementsAre("N1"));
}

TEST_F(OrderList, TheSearchBarOffersTodayAndKeepsWhatWasAsked) {
  const std::string fresh = admin.Get("?m=admin_order").text;
  // The years reach 2030, six past the clock's 2024. The check for 2031 covers the whole page, so
  // that number may not turn up anywhere else on it either.
  EXPECT_THAT(fresh, HasSubstr("<option value=\"2021\">2021</option>"));
  EXPECT_THAT(fresh, HasSubstr("<option value=\"2030\">2030</option>"));
  EXPECT_THAT(fresh, Not(HasSubstr("2031")));
  // Both ends show today, 2024-03-15.
  for (const char* name : {"qsday", "qeday"}) {
    EXPECT_THAT(fresh, HasSubstr(std::string("name='") + name));
  }
  // Value 15 can belong only to a day, as months end at 12 and years have four digits. Two matches
  // therefore mean the start day and the end day.
  EXPECT_EQ(Regex("<option value=\"15\" selected>").FindAll(fresh).size(), 2u);

  // Neither 2023 nor 2 occurs in today's date, so a selected option with that value must come from
  // the request.
  const std::string asked =
      admin.Get("?m=admin_order&qsyear=2023&qsmonth=1&qsday=2&qeyear=2024&qemonth=2&qeday=3").text;
  for (const char* selected : {"\"2023\" selected", "\"2\" selected", "\"3\" selected"}) {
    EXPECT_THAT(asked, HasSubstr(selected));
  }
}

TEST_F(OrderList, TextsFromTheRequestAndTheBuyerAreEncoded) {
  // Puts markup into the fields a buyer can fill, the order number included, so that the list and
  // the detail page both have to print it.
  const std::int64_t order = AddOrder(kHostileText, kOrderNew,
                                      {{"d_orderid", kHostileText},
                                       {"d_receiver", kHostileText},
                                       {"d_memo", kHostileText},
                                       {"d_payname", kHostileText}});
  AddLine(order, 1, 1, Yuan(1), {{"d_productname", kHostileText}, {"d_productcode", kHostileText}});
  // The second address carries the markup in the search itself, with %3C and %3E for the angle
  // brackets; the search bar must give it back encoded.
  for (const std::string& page : std::vector<std::string>{
           "?m=admin_order", "?m=admin_order&qstate=%3Cscript%3Ex()&qorderno=%3Cscript%3Ex()",
           "?m=admin_order&action=detail&orderid=" + std::to_string(order)}) {
    const std::string text = admin.Get(page).text;
    EXPECT_THAT(text, HasSubstr("&lt;script&gt;x()")) << page;
    EXPECT_THAT(text, Not(HasSubstr("<script>x()"))) << page;
  }
}

class OrderDetail : public OrderTest {};

TEST_F(OrderDetail, ShowsTheOrderWithAButtonForEachCardLine) {
  // The template holds what could end a script string early: quotes, a line break, a backslash and
  // a closing script tag. The page must escape each of them and write < as \x3c, because an HTML
  // parser ends a script at the closing tag even inside a string.
  shop.SetConfig({{"d_messagetemplate5", "款已收到，\"谢谢\"\r\n\\ </script>"}});
  const std::int64_t order = AddOrder("bob", kOrderPaid, {{"d_delivername", "快递"}});
  const std::int64_t cards = AddCardGoods("卡", 3);
  AddLine(order, 1, 2, Yuan("2.5"));
  // A gift whose d_entityflag is null. It has to be shown as a physical item, which makes two of
  // them with the line above.
  AddLine(order, 2, 1, Yuan(0), {{"d_entityflag", std::nullopt}, {"d_giftflag", 1}});
  const std::int64_t unsent = AddCardLine(order, cards, 1);
  const std::int64_t sent = AddCardLine(order, cards, 1);
  // Sets the flag directly, without mailing. The page goes by this flag when it offers sending for
  // one card line and viewing or resending for the other.
  shop.db().Update("Kestrune_OrderDetail", sent, {{"d_sendflag", 1}});

  const Answer page = admin.Get("?m=admin_order&action=detail&orderid=" + std::to_string(order));
  for (const std::string& part : std::vector<std::string>{
           std::string("订单号为：N1的明细列表"),
           std::string("name='d_receiveemail' value='buyer@example.com'"),
           std::string("<a href='?m=admin_user&amp;action=edit&amp;name=bob'>bob</a>"),
           std::string("120.00(其中使用人民币支付：110.00 金币支付：50)"),
           std::string("<option value='5' selected>收到款</option>"),
           std::string("<input type=hidden name='hiddenuser' value='bob'>"),
           std::string("<input type=hidden name='hiddenstate' value='5'>"),
           std::string("msg_word.value=\"款已收到，\\\"谢谢\\\"\\r\\n\\\\ \\x3c/script>\""),
           std::string("支付金币数量"),
           "action=send&amp;detailid=" + std::to_string(unsent) + "','400','200'",
           "action=view&amp;detailid=" + std::to_string(sent),
       }) {
    EXPECT_THAT(page.text, HasSubstr(part));
  }
  EXPECT_EQ(Regex("实体商品").FindAll(page.text).size(), 2u);  // the gift is no card line
  EXPECT_EQ(Regex("发送虚拟产品'").FindAll(page.text).size(), 1u);
  EXPECT_EQ(Regex("重新发送").FindAll(page.text).size(), 1u);
}

TEST_F(OrderDetail, AnOrderThatIsNoneIsABadParameter) {
  AddOrder("bob", kOrderNew);
  // The one order has id 1, so "2" is well formed but unknown. The last value does not fit into 64
  // bits. All five get the same answer.
  for (const char* id : {"", "x", "2", "-1", "99999999999999999999"}) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_order&action=detail&orderid=") + id).alert(),
              kBadParameter);
  }
}

TEST_F(OrderDetail, AStateThatIsNoneOffersNoOptions) {
  // State 9 is not among the states the page knows. The page must still open, with an empty state
  // list.
  const std::int64_t order = AddOrder("bob", static_cast<OrderState>(9));
  const std::string text =
      admin.Get("?m=admin_order&action=detail&orderid=" + std::to_string(order)).text;
  EXPECT_THAT(text, HasSubstr("changetypes(this.selectedIndex)'></select>"));
}

TEST_F(OrderList, DeletingTakesOnlyTheOrders) {
  shop.AddMember("bob", {{"d_rmbbalance", Yuan(5)}});
  const std::int64_t paid = AddOrder("bob", kOrderPaid);
  const std::int64_t fresh = AddOrder("bob", kOrderNew);
  const std::int64_t kept = AddOrder("bob", kOrderNew);
  AddLine(paid, 1, 1, Yuan(1));

  // One bad entry spoils the whole selection: order 1 exists, but "1, x" deletes nothing.
  EXPECT_EQ(admin.Post("?m=admin_order&action=del", {{"selectdel", "1, x"}}).alert(),
            "提示：请先选择记录再操作！");
  EXPECT_EQ(admin.Post("?m=admin_order&action=del", {}).alert(), "提示：请先选择记录再操作！");
  EXPECT_EQ(shop.Count("Kestrune_Order"), 3);

  // The action is recognised in upper case, selectdel may be repeated, and the unknown id 99 does
  // not stop the other two from being deleted.
  const Answer answer = admin.Post("?m=admin_order&action=DEL",
                                   {{"selectdel", paid}, {"selectdel", fresh}, {"selectdel", 99}});
  EXPECT_THAT(answer.text, HasSubstr("删除信息成功！"));
  EXPECT_THAT(shop.Column(Sql("select d_id from Kestrune_Order")),
              ElementsAre(std::to_string(kept)));
  // The deleted paid order leaves its line behind, and bob's balance of 5 stays as it was:
  // deleting is not a refund.
  EXPECT_EQ(shop.Count("Kestrune_OrderDetail"), 1);
  EXPECT_EQ(Figures("bob"), "5 0 | 0 0 0");
}

}  // namespace
}  // namespace kestrune
