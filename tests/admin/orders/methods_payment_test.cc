/*
 * Changes payment methods through the console's requests and checks each outcome in the answer, in
 * the stored rows or on the order form that a visitor then gets. The flag in the address picks the
 * table: 1 for Kestrune_PayOffline, 2 for Kestrune_PayOnline, 3 for Kestrune_PayOther. The fixture
 * fills one visitor's cart first, because the order form's fees are worked out from its sum. Admin
 * and visitor are separate browsers, so a change reaches the form through the database.
 */
#include "checkout/checkout_fixture.h"

namespace kestrune {
namespace {

class PaymentMethods : public CheckoutTest {
 protected:
  PaymentMethods() {
    AddGoods("杯", Yuan(200));
    // The fee of 4.00 checked below is 2 % of the cart's 200, so the price above, this cookie and
    // that figure have to change together.
    visitor.SetCookie(kCartCookie, "1B0BB1B0");
  }

  // Sends the whole form with `changes` laid over the defaults, since a field that is left out has
  // a meaning of its own: without d_enabledflag the gateway goes off. The defaults hold no
  // d_encryptcode, so an edit that doesn't name it also tests that the stored key is kept.
  Answer EditGateway(std::int64_t id, const UrlParameters& changes) {
    return admin.Post("?m=admin_pay&flag=2&action=edit&id=" + std::to_string(id),
                      With({{"d_name", "支付宝"},
                            {"d_code", "2088"},
                            {"d_min", "1"},
                            {"d_rate", "2"},
                            {"d_desc", ""},
                            {"d_enabledflag", "1"}},
                           changes));
  }

  DbRow Gateway(std::int64_t id) { return shop.Row("Kestrune_PayOnline", id); }
  // Fetches the form anew on each call, so an expectation sees the edit made just before it.
  std::string OrderForm() { return visitor.Get("?t=orderform").text; }
};

TEST_F(PaymentMethods, GatewaySettingsReachTheOrderFormAtOnce) {
  EXPECT_EQ(EditGateway(2, {{"d_encryptcode", "k3y-one"}}).alert(), "修改成功！");
  // The value is the kind and the row's id, here kind 2 and row 2; the second offline method is
  // "1-2" in the same way.
  EXPECT_THAT(OrderForm(), HasSubstr("value=\"2-2\""));
  EXPECT_THAT(OrderForm(), HasSubstr("手续费 &yen;4.00"));  // 2 % of 200

  // A rate above 100 is cut to 100, while negative numbers are kept. Blanks around a number are
  // ignored; an empty field, letters or a thousands comma give 0, so "1,000" is stored as 0 and
  // not as 1 or 1000. The rates are exact in binary, so they can be compared with EXPECT_EQ.
  const struct {
    const char* rate;
    const char* min;
    double stored_rate;
    const char* stored_min;
  } cases[] = {{"150", "", 100, "0"},
               {"abc", "1,000", 0, "0"},
               {"-5", "-1.5", -5, "-1.5"},
               {" 2.5 ", "3", 2.5, "3"}};
  for (const auto& [rate, min, stored_rate, stored_min] : cases) {
    EditGateway(2, {{"d_rate", rate}, {"d_min", min}});
    EXPECT_EQ(Gateway(2).Real("d_rate"), stored_rate) << rate;
    EXPECT_EQ(Gateway(2).Amount("d_min"), Yuan(stored_min)) << min;
  }

  // The key stays unless a new one is typed, and never shows.
  EXPECT_EQ(Gateway(2).Text("d_encryptcode"), "k3y-one");
  EditGateway(2, {{"d_encryptcode", "k3y-two"}});
  EXPECT_EQ(Gateway(2).Text("d_encryptcode"), "k3y-two");
  const Answer list = admin.Get("?m=admin_pay&flag=2");
  // Both keys begin with k3y, so one search covers the old and the new one.
  EXPECT_FALSE(list.Has("k3y"));
  EXPECT_TRUE(list.Has("<input type=password name='d_encryptcode' size=12"));

  // A cleared box switches the gateway off; any value switches it on.
  admin.Post("?m=admin_pay&flag=2&action=edit&id=2", {{"d_name", "支付宝"}});
  EXPECT_FALSE(Gateway(2).Flag("d_enabledflag"));
  EXPECT_THAT(OrderForm(), Not(HasSubstr("value=\"2-2\"")));
  // It is the field's presence that counts and not its value, so even "0" turns the gateway on.
  EditGateway(2, {{"d_enabledflag", "0"}});
  EXPECT_TRUE(Gateway(2).Flag("d_enabledflag"));
  // Neither of the last two edits sent a key, and the one that sent just a name hasn't emptied it
  // either.
  EXPECT_EQ(Gateway(2).Text("d_encryptcode"), "k3y-two");
}

TEST_F(PaymentMethods, OfflineAndOtherMethodsComeAndGoOnTheOrderForm) {
  EXPECT_EQ(admin
                .Post("?m=admin_pay&flag=3&action=save",
                      {{"d_name", "货到付款"}, {"d_fee", "8.5"}, {"d_desc", "送货时付"}})
                .alert(),
            "新增成功！");
  // No d_desc is sent here, and the new row must then hold an empty text. It gets id 2, after the
  // bank transfer that the table starts with.
  admin.Post("?m=admin_pay&flag=1&action=save", {{"d_name", "邮局汇款"}, {"d_fee", "9"}});
  EXPECT_THAT(OrderForm(), HasSubstr("货到付款<span class=\"fee\" data-fee=\"8.50\">"));
  EXPECT_THAT(OrderForm(), HasSubstr("value=\"1-2\" required>邮局汇款"));

  // A fee that is no number doesn't stop the edit; it is stored as 0.
  EXPECT_EQ(
      admin.Post("?m=admin_pay&flag=3&action=edit&id=1", {{"d_name", "货到付款"}, {"d_fee", "x"}})
          .redirect(),
      "?m=admin_pay&flag=3");
  EXPECT_EQ(shop.Row("Kestrune_PayOther", 1).Amount("d_fee"), Yuan(0));
  EXPECT_EQ(shop.Row("Kestrune_PayOffline", 2).Text("d_desc"), "");

  const Answer deleted = admin.Get("?m=admin_pay&action=del&flag=1&checkid=2");
  EXPECT_EQ(deleted.alert(), "删除操作成功！");
  EXPECT_EQ(deleted.redirect(), "?m=admin_pay&flag=1");
  EXPECT_THAT(OrderForm(), Not(HasSubstr("邮局汇款")));
  // An id that matches no row is no error: the answer is the same as for a real deletion.
  EXPECT_EQ(admin.Get("?m=admin_pay&action=del&flag=1&checkid=77").alert(), "删除操作成功！");
}

TEST_F(PaymentMethods, ListsAreChosenByTheirKind) {
  // A flag that is empty or not a number falls back to the offline list, recognised by its bank
  // transfer.
  for (const char* flag : {"", "abc"}) {
    const Answer page = admin.Get(std::string("?m=admin_pay&flag=") + flag);
    EXPECT_TRUE(page.Has("value='银行汇款'")) << flag;
    EXPECT_TRUE(page.Has("name=Submit value='新 增'"));
  }
  // A number has to be written exactly as one of the kinds: "01" and "2.0" are refused though they
  // equal 1 and 2.
  for (const char* flag : {"4", "01", "2.0"}) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_pay&flag=") + flag).alert(), kBadParameter);
  }
  const Answer gateways = admin.Get("?m=admin_pay&flag=2");
  EXPECT_LT(gateways.text.find("value='网银在线'"), gateways.text.find("value='IPay支付'"));
  // Gateways can be edited but not added, so their list has no button for it, and a save with
  // flag=2 is refused in the next test.
  EXPECT_FALSE(gateways.Has("新 增"));

  shop.db().Execute("delete from Kestrune_PayOther");
  EXPECT_TRUE(admin.Get("?m=admin_pay&flag=3").Has("<td colspan=6>暂时没有本类信息</td>"));
}

TEST_F(PaymentMethods, RefusalsChangeNothing) {
  // The refusals cover a save for a kind that can't be added to, an id that is empty, malformed or
  // without a row, and a deletion without a kind. A checkid that isn't a plain number gets the
  // same message as an empty one.
  const struct {
    const char* address;
    const char* message;
  } cases[] = {
      {"flag=2&action=save", kBadParameter},
      {"flag=9&action=save", kBadParameter},
      {"flag=1&action=edit&id=", kBadParameter},
      {"flag=1&action=edit&id=1x", kBadParameter},
      {"flag=1&action=edit&id=5", kBadParameter},
      {"flag=5&action=edit&id=1", kBadParameter},
      {"action=del&checkid=1", kBadParameter},
      {"flag=1&action=del&checkid=", "提示：请选择记录再删除！"},
      {"flag=1&action=del&checkid=1%20or%201%3D1", "提示：请选择记录再删除！"},
  };
  for (const auto& [address, message] : cases) {
    // Each request carries a new name, so one that got through would show in the counts or in the
    // name read below.
    EXPECT_EQ(admin.Post(std::string("?m=admin_pay&") + address, {{"d_name", "改"}}).alert(),
              message)
        << address;
  }
  EXPECT_EQ(shop.Count("Kestrune_PayOnline"), 10);
  EXPECT_EQ(shop.Count("Kestrune_PayOffline"), 1);
  EXPECT_EQ(shop.Row("Kestrune_PayOffline", 1).Text("d_name"), "银行汇款");
}

TEST_F(PaymentMethods, NamesSurviveBeingShownAndSavedAgain) {
  admin.Post("?m=admin_pay&flag=1&action=edit&id=1", {{"d_name", kHostileText}});
  const Answer page = admin.Get("?m=admin_pay&flag=1");
  // The text is stored as typed and escaped when shown. Were it escaped on saving, it would be
  // escaped twice here. The single quote matters as well, because it is what closes this
  // attribute.
  EXPECT_TRUE(page.Has("value='&#39;&quot;&gt;&lt;script&gt;x()&lt;/script&gt;'"));
  EXPECT_FALSE(page.Has("<script>x()"));
  EXPECT_EQ(shop.Row("Kestrune_PayOffline", 1).Text("d_name"), kHostileText);
}

}  // namespace
}  // namespace kestrune
