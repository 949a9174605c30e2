#include "checkout/checkout_fixture.h"

namespace kestrune {
namespace {

class DeliveryMethods : public CheckoutTest {
 protected:
  Answer Save(const UrlParameters& form) { return admin.Post("?m=admin_send&action=save", form); }

  std::string OrderFormFor(const char* kilograms) {
    shop.db().Execute("delete from Kestrune_Product");
    AddGoods("箱", Yuan(10), {{"d_weight", std::stod(kilograms)}});
    const std::string cart =
        std::to_string(shop.db().Int("select max(d_id) from Kestrune_Product"));
    visitor.SetCookie(kCartCookie, cart + "B0BB1B0");
    return visitor.Get("?t=orderform").text;
  }

  DbRow Method(std::int64_t id) { return shop.Row("Kestrune_Deliver", id); }
};

TEST_F(DeliveryMethods, FeesReachTheOrderFormAtOnce) {
  admin.Post(
      "?m=admin_send&action=edit&id=1",
      {{"d_name", "快递"}, {"d_startfee", "10"}, {"d_startweight", "1"}, {"d_unitfee", "4"}});
  for (const auto& [kilograms, fee] :
       {std::pair("0.8", "10.00"), std::pair("1", "10.00"), std::pair("2.5", "16.00")}) {
    EXPECT_THAT(OrderFormFor(kilograms),
                HasSubstr("快递<span class=\"fee\" data-fee=\"" + std::string(fee) + "\">"))
        << kilograms;
  }

  EXPECT_EQ(Save({{"d_name", "平邮"},
                  {"d_startfee", "abc"},
                  {"d_startweight", ""},
                  {"d_unitfee", "2.5"},
                  {"d_desc", "慢"}})
                .alert(),
            "新增成功！");
  EXPECT_EQ(Method(2).Amount("d_startfee"), Yuan(0));
  EXPECT_EQ(Method(2).Real("d_startweight"), 0);
  EXPECT_THAT(OrderFormFor("2"), HasSubstr("平邮<span class=\"fee\" data-fee=\"5.00\">"));

  Save({{"d_name", "倒贴"}, {"d_startfee", "-3"}, {"d_startweight", "-1"}, {"d_unitfee", "0"}});
  EXPECT_EQ(Method(3).Amount("d_startfee"), Yuan(-3));
  EXPECT_EQ(Method(3).Real("d_startweight"), -1);
}

TEST_F(DeliveryMethods, DeletingLeavesPlacedOrdersAsTheyWere) {
  AddGoods("杯", Yuan(20), {{"d_weight", 0.5}});
  ASSERT_EQ(Buy(visitor, "1B0BB1B0").alert(), "");
  const Answer deleted = admin.Get("?m=admin_send&action=del&checkid=1");
  EXPECT_EQ(deleted.alert(), "删除操作成功！");
  EXPECT_EQ(deleted.redirect(), "?m=admin_send");
  const DbRow order = shop.Row("Kestrune_Order", 1);
  EXPECT_EQ(order.Text("d_delivername"), "普通快递");
  EXPECT_EQ(order.Amount("d_deliverfee"), Yuan(10));

  const Answer empty = admin.Get("?m=admin_send");
  EXPECT_TRUE(empty.Has("<td colspan=8>暂时没有本类信息</td>"));
  EXPECT_TRUE(empty.Has("name=Submit value='新 增'"));
}

TEST_F(DeliveryMethods, RefusalsChangeNothing) {
  const struct {
    const char* address;
    const char* message;
  } cases[] = {
      {"action=edit", kBadParameter},
      {"action=edit&id=1.0", kBadParameter},
      {"action=edit&id=9", kBadParameter},
      {"action=del", "提示：请选择记录再删除！"},
      {"action=del&checkid=-1", "提示：请选择记录再删除！"},
  };
  for (const auto& [address, message] : cases) {
    EXPECT_EQ(admin.Post(std::string("?m=admin_send&") + address, {{"d_name", "改"}}).alert(),
              message)
        << address;
  }
  EXPECT_EQ(Method(1).Text("d_name"), "普通快递");
  EXPECT_EQ(shop.Count("Kestrune_Deliver"), 1);
}

TEST_F(DeliveryMethods, NamesSurviveBeingShownAndSavedAgain) {
  admin.Post("?m=admin_send&action=edit&id=1",
             {{"d_name", kHostileText}, {"d_desc", "</textarea>"}});
  const Answer page = admin.Get("?m=admin_send");
  EXPECT_TRUE(page.Has("value='&#39;&quot;&gt;&lt;script&gt;x()&lt;/script&gt;'"));
  EXPECT_TRUE(page.Has("&lt;/textarea&gt;</textarea>"));
  EXPECT_EQ(Method(1).Text("d_name"), kHostileText);
}

}  // namespace
}  // namespace kestrune
