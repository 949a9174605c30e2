#include "core/orders.h"
#include "core/page_types.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class MemberCentre : public ShopTest {
 protected:
  std::int64_t AddOrder(const std::string& number, OrderState state) {
    return shop.db().Insert("Kestrune_Order", {{"d_username", "Bob"},
                                               {"d_orderid", number},
                                               {"d_state", state},
                                               {"d_receiver", kHostileText},
                                               {"d_totalmoney", Yuan("1234.5")}});
  }

  Browser bob = shop.Member(shop.AddMember("bob"));
  Browser eve = shop.Member(shop.AddMember("eve"));
};

TEST_F(MemberCentre, EveryPageSendsAVisitorToTheLogin) {
  for (const auto& [type, label] : kPageTypes) {
    if (!type.starts_with("member")) continue;
    const Answer answer =
        visitor.Post("?t=" + std::string(type) + "&action=save", {{"d_title", "x"}});
    EXPECT_THAT(answer.alert(), HasSubstr("请先登陆")) << type;
    EXPECT_EQ(answer.redirect(), "?t=loginmain") << type;
  }
  EXPECT_EQ(visitor.Get("?t=memberfavoadd&productid=1").alert(),
            "提示：只有注册用户才可以收藏商品！");
  EXPECT_EQ(shop.Count("Kestrune_Message"), 0);
}

TEST_F(MemberCentre, AnOrderAndItsCardsShowToItsOwnerOnly) {
  const std::int64_t order = AddOrder("20240101000000", kOrderShipped);
  shop.db().Insert("Kestrune_OrderDetail", {{"d_orderid", order}, {"d_productid", 7}});
  shop.db().Insert("Kestrune_ProductVirtual", {{"d_orderid", order},
                                               {"d_productid", 7},
                                               {"d_saleflag", 1},
                                               {"d_memo", shop.SealCard("CARD-1")}});
  const char* detail = "?t=memberorderdetail&orderid=20240101000000";
  for (const char* page : {"?t=memberorderlist", detail}) {
    EXPECT_THAT(bob.Get(page).text, HasSubstr("1,234.50"));
    EXPECT_THAT(bob.Get(page).text, Not(HasSubstr("<script>x()")));
    EXPECT_THAT(eve.Get(page).text, Not(HasSubstr("1,234.50")));
  }
  EXPECT_TRUE(bob.Get(detail).Has("CARD-1"));
  EXPECT_EQ(eve.Get(detail).alert(), kBadParameter);
}

TEST_F(MemberCentre, OnlyAnOwnNewOrderIsCancelledAndOnlyOnce) {
  shop.SetConfig({{"d_messagetemplate1", "#name#:#content#"}});
  const auto cancel = [](Browser& member, std::int64_t id) {
    return member.Get("?t=memberorderlist&action=cancel&orderid=" + std::to_string(id)).alert();
  };
  const std::int64_t fresh = AddOrder("1", kOrderNew);
  EXPECT_EQ(cancel(eve, fresh), "提示：参数不对！");
  EXPECT_EQ(cancel(bob, AddOrder("2", kOrderPaid)), "提示：参数不对！");
  EXPECT_EQ(cancel(bob, fresh), "订单取消成功！");
  EXPECT_EQ(cancel(bob, fresh), "提示：参数不对！");
  EXPECT_THAT(shop.Column(Sql("select d_state from Kestrune_Order order by d_id")),
              ElementsAre("1", "5"));
  EXPECT_THAT(shop.Column(Sql("select d_title || '/' || d_content from Kestrune_Message")),
              ElementsAre("bob取消订单/bob:订单号1，操作时间：2024-03-15 10:30:00"));
}

TEST_F(MemberCentre, AnIdWithAFractionNamesNothing) {
  const std::int64_t order = AddOrder("1", kOrderNew);
  const std::int64_t message = shop.db().Insert(
      "Kestrune_Message", {{"d_username", "bob"}, {"d_flag", 1}, {"d_content", "发货通知"}});
  ASSERT_EQ(order + message, 2);
  const std::pair<const char*, const char*> cases[] = {
      {"?t=memberorderlist&action=cancel&orderid=0.6", "提示：参数不对！"},
      {"?t=memberorderlist&action=cancel&orderid=1.4", "提示：参数不对！"},
      {"?t=membermsgdetail&msgid=0.6", kBadParameter},
      {"?t=membermsgdetail&msgid=1.4", kBadParameter},
  };
  for (const auto& [address, answer] : cases) EXPECT_EQ(bob.Get(address).alert(), answer);
  EXPECT_EQ(shop.Row("Kestrune_Order", order).Int("d_state"), kOrderNew);
  EXPECT_EQ(shop.Count("Kestrune_Message"), 1);
  EXPECT_FALSE(shop.Row("Kestrune_Message", message).Flag("d_readflag"));

  // A fraction of nothing is still the whole number.
  EXPECT_TRUE(bob.Get("?t=membermsgdetail&msgid=1.0").Has("发货通知"));
  EXPECT_EQ(bob.Get("?t=memberorderlist&action=cancel&orderid=1.00").alert(), "订单取消成功！");
}

TEST_F(MemberCentre, FavouritesCountWhatIsListedAtTheMembersPrice) {
  shop.SetPage("memberfavolist", "memberfavolist",
               "{pagenum}<!--Begin:memberfavolist()--> {p_name} {p_trueprice} "
               "{fav_id}<!--End:memberfavolist-->");
  const std::int64_t id = shop.AddProduct(
      "hidden", Yuan(100), {{"d_classid", shop.AddProductClass("c")}, {"d_displayflag", 0}});
  shop.db().Insert("Kestrune_ProductDiscount",
                   {{"d_productid", id}, {"d_levelid", 2}, {"d_discount", 8}});
  for (const std::int64_t product : {id, id, id + 1})
    bob.Post("?t=memberfavoadd", {{"productid", product}});

  EXPECT_EQ(eve.Get("?t=memberfavolist&action=del&favoid=2").text, "0");
  EXPECT_EQ(bob.Get("?t=memberfavolist").text, "1 hidden 80.00 2");
  EXPECT_EQ(bob.Get("?t=memberfavolist&action=del&favoid=2").text, "0");
}

TEST_F(MemberCentre, MessagesAreReadByTheirOwnerOnly) {
  shop.db().Insert(
      "Kestrune_Message",
      {{"d_username", "bob"}, {"d_flag", 1}, {"d_title", "发货通知"}, {"d_content", "a\n<b>"}});
  EXPECT_EQ(bob.Post("?t=membermsgsend&action=save", {{"d_title", "我的提问"}}).alert(),
            "提示：消息发送成功！");
  EXPECT_EQ(eve.Get("?t=membermsgdetail&msgid=1").alert(), kBadParameter);
  EXPECT_FALSE(eve.Get("?t=membermsglist").Has("发货通知"));

  const Answer inbox = bob.Get("?t=membermsglist");
  EXPECT_TRUE(inbox.Has("发货通知") && inbox.Has("未读") && !inbox.Has("我的提问"));
  EXPECT_TRUE(bob.Get("?t=membermsgdetail&msgid=1").Has("a<br>&lt;b&gt;"));
  EXPECT_FALSE(bob.Get("?t=membermsglist").Has("未读"));
}

TEST_F(MemberCentre, StatementsPageThroughTheOwnRows) {
  shop.SetPage("money", "memberaccountlist",
               "<!--Begin:memberaccountlist(num:2)-->{acc_rows} {acc_type} {acc_add} "
               "<!--End:memberaccountlist-->"
               "<!--Begin:memberwblist()-->wrong rows<!--End:memberwblist-->{pagepreurl}");
  shop.SetPage("points", "memberwblist",
               "<!--Begin:memberwblist()-->{wb_type} {wb_add}<!--End:memberwblist-->");
  for (const char* member : {"bob", "eve", "bob", "bob"}) {
    shop.db().Insert("Kestrune_Account",
                     {{"d_username", member}, {"d_type", 1}, {"d_add", Yuan("1234.5")}});
  }
  shop.db().Insert("Kestrune_WBLog", {{"d_username", "bob"}, {"d_type", 1}, {"d_add", 1234}});
  EXPECT_EQ(bob.Get("?t=money&page=9").text, "3 存款增加 1,234.50 ?t=money&amp;page=1");
  EXPECT_EQ(bob.Get("?t=points").text, "注册送币 1234");
  EXPECT_EQ(eve.Get("?t=points").text, "");
}

TEST_F(MemberCentre, ARemittanceWaitsForApprovalAndDepositsNeedAnEnabledGateway) {
  const auto remit = [&](const char* amount) {
    return bob
        .Post("?t=memberremit&action=save",
              {{"d_type", "银行"}, {"d_amount", amount}, {"d_truename", "张三"}})
        .alert();
  };
  EXPECT_EQ(remit("1e30"), "提示：金额请填写数字！");
  EXPECT_EQ(remit("1,000.5"), "提示：汇款登记成功！");
  EXPECT_EQ(shop.Row("Kestrune_Remit", 1).Amount("d_amount"), Yuan("1000.5"));
  EXPECT_EQ(shop.Balance("bob"), Yuan(0));

  shop.SetPage("memberprepay", "memberprepay", "{paytype}");
  EXPECT_EQ(bob.Get("?t=memberprepay").alert(), "提示：请现在后台添加支付方式！");
  shop.db().Update("Kestrune_PayOnline", 7, {{"d_enabledflag", 1}, {"d_name", "A&B"}});
  EXPECT_EQ(bob.Get("?t=memberprepay").text, "<option value=\"7\">A&amp;B</option>");
}

}  // namespace
}  // namespace kestrune
