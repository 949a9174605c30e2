#include <map>

#include "core/config.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

using Form = std::map<std::string, std::string>;

class SiteSettings : public ShopTest {
 protected:
  // Posts the tab with every choice at 0 but those that `form` gives.
  Answer Save(int tab, Form form) {
    for (const char* choice :
         {"d_selectedmailflag", "d_regflag", "d_regcheckflag", "d_sendmailflag", "d_mailonlyflag",
          "d_mailverifyflag", "d_recommendfriendflag", "d_upgradeflag", "d_getpasswordflag",
          "d_wbflag", "d_productcheckflag", "d_commentcheckflag", "d_cardflag",
          "d_stockflagdefault", "d_stockorderflagdefault"}) {
      form.try_emplace(choice, "0");
    }
    return admin.Post("?m=admin_set&action=save&flag=" + std::to_string(tab),
                      UrlParameters(form.begin(), form.end()));
  }

  DbRow Stored() { return ReadConfig(shop.db()); }
};

TEST_F(SiteSettings, ATabChangesItsOwnColumnsAndTheStorefrontFollows) {
  shop.SetPage("probe", "none", "{g_name}/{g_wbname}");
  EXPECT_EQ(visitor.Get("?t=probe").text, "我的网上商店/积分");
  EXPECT_THAT(Save(1, {{"d_name", " 甲&乙 "}, {"d_wbname", "ignored"}}).text,
              HasSubstr("操作成功！"));
  EXPECT_EQ(visitor.Get("?t=probe").text, "甲&amp;乙/积分");

  shop.db().Execute("delete from Kestrune_Config");
  EXPECT_EQ(admin.Get("?m=admin_set&flag=3").status, 200);
  Save(1, {{"d_name", "丙"}});
  EXPECT_EQ(visitor.Get("?t=probe").text, "丙/");
}

TEST_F(SiteSettings, ValuesAreMendedOrKeptByTheirColumnsRule) {
  const Form smtp = {{"d_selectedmailflag", "2"}, {"d_mailserver", "s"}, {"d_mailuser", "u"}};
  const struct {
    int tab;
    Form form;
    const char* column;
    const char* stored;
  } cases[] = {
      {1, {{"d_listnum", "5"}}, "d_listnum", "5"},
      {1, {{"d_listnum", "0"}}, "d_listnum", "20"},
      {1, {{"d_hotclick", "x"}}, "d_hotclick", "100"},
      {1, {{"d_requirefield", "d_tel, d_qq"}}, "d_requirefield", "d_tel|d_qq"},
      {1, {{"d_selectedmailflag", "1"}, {"d_mailpassword", "new"}}, "d_mailpassword", "old"},
      {1, smtp, "d_mailpassword", "old"},
      {2, {{"d_mailverifyflag", "1"}}, "d_mailverifyflag", "1"},
      {3, {{"d_wbtormbrate", "5:1"}}, "d_wbtormbrate", "100:1"},
      {3, {{"d_wbflag", "1"}}, "d_wbtormbrate", "1:1"},
      {3, {{"d_productkey", "new"}}, "d_productkey", "old"},
      {3, {{"d_cardflag", "1"}}, "d_productkey", "old"},
      {3, {{"d_cardflag", "1"}, {"d_productkey", "new"}}, "d_productkey", "new"},
      {3, {{"d_invoiceflag", "1"}, {"d_invoicerate", "5.5"}}, "d_invoicerate", "5.5"},
      {3, {{"d_invoicerate", "5.5"}}, "d_invoicerate", "0"},
      {3, {{"d_birthdaywb", "2147483647"}}, "d_birthdaywb", "2147483647"},
      {3, {{"d_regwb", "x"}}, "d_regwb", "0"},
      {4, {{"d_newday", "9"}}, "d_newday", "3"},
  };
  shop.SetConfig({{"d_mailpassword", "old"}, {"d_productkey", "old"}});
  for (const auto& [tab, form, column, stored] : cases) {
    EXPECT_THAT(Save(tab, form).text, HasSubstr("操作成功！")) << column;
    EXPECT_EQ(Stored().Text(column), stored) << column;
  }
}

TEST_F(SiteSettings, RefusalsChangeNothing) {
  constexpr char kBadRate[] = "提示：虚拟币兑换比例格式不对！";
  const struct {
    int tab;
    Form form;
    const char* message;
  } cases[] = {
      {1, {{"d_selectedmailflag", ""}}, kBadParameter},
      {1,
       {{"d_selectedmailflag", "2"}, {"d_mailserver", "s"}, {"d_mailuser", "u"}},
       "提示：请认真填写Jmail的邮件服务器的信息！"},
      {2, {{"d_sendmailflag", "1"}}, "提示：请先选择邮件组件再开启注册成功发送邮件功能！"},
      {2,
       {{"d_getpasswordflag", "1"}, {"d_selectedmailflag", "2"}},
       "提示：请先选择邮件组件再开启密码直接发送邮箱功能！"},
      {3, {{"d_wbflag", "1"}, {"d_wbtormbrate", "10"}}, kBadRate},
      {3, {{"d_wbflag", "1"}, {"d_wbtormbrate", "0:1"}}, kBadRate},
      {3, {{"d_wbflag", "1"}, {"d_wbtormbrate", "a:b"}}, kBadRate},
      {3, {{"d_stockorderflagdefault", "x"}}, kBadParameter},
      {3, {{"d_birthdaywb", "9223372036854775807"}}, kBadParameter},
      {3, {{"d_regwb", "2147483647.5"}}, kBadParameter},
  };
  const DbRow before = Stored();
  for (const auto& [tab, form, message] : cases) EXPECT_EQ(Save(tab, form).alert(), message);
  EXPECT_EQ(Stored().values(), before.values());
}

}  // namespace
}  // namespace kestrune
