#include "support/test_shop.h"

namespace kestrune {
namespace {

class MemberLevels : public ShopTest {
 protected:
  MemberLevels() { shop.SetPage("probe", "none", "{gu_price}"); }

  Answer Add(const UrlParameters& form) {
    return admin.Post("?m=admin_userlevel&action=save", form);
  }

  Answer Edit(std::int64_t id, const UrlParameters& form) {
    return admin.Post("?m=admin_userlevel&action=edit&save=1&id=" + std::to_string(id), form);
  }

  std::vector<std::string> Levels() {
    return shop.Column(
        Sql("select d_name || ':' || d_order from Kestrune_UserLevel order by d_id"));
  }
};

TEST_F(MemberLevels, MistypedFiguresFallBackAndSeparatorsAreDropped) {
  const struct {
    const char* discount;
    const char* upgrade;
    const char* money_needed;
    const char* minimum;
    double stored_discount;
    Money stored_needed;
    Money stored_minimum;
  } cases[] = {
      {"", "1", "", "", 10, Yuan(9999), Yuan(0)},
      {"abc", "1", "500", "x", 10, Yuan(500), Yuan(0)},
      {"10.5", "0", "500", "88.5", 10, Yuan(0), Yuan("88.5")},
      {"-2", "1", "1e2", "0", 10, Yuan(100), Yuan(0)},
      {"9.5", "1", "12.34", "20", 9.5, Yuan("12.34"), Yuan(20)},
  };
  for (const auto& c : cases) {
    const Answer answer = Add({{"d_name", "金卡"},
                               {"d_discount", c.discount},
                               {"d_isupgradeflag", c.upgrade},
                               {"d_moneyneeded", c.money_needed},
                               {"d_orderlimitednum", c.minimum},
                               {"d_pricename", "VIP,会员|价"}});
    ASSERT_TRUE(answer.Has("新增会员等级成功！")) << c.discount;
    const DbRow level =
        shop.db().First("select * from Kestrune_UserLevel order by d_id desc").value();
    EXPECT_EQ(level.Real("d_discount"), c.stored_discount) << c.discount;
    EXPECT_EQ(level.Amount("d_moneyneeded"), c.stored_needed) << c.discount;
    EXPECT_EQ(level.Amount("d_orderlimitednum"), c.stored_minimum) << c.discount;
    EXPECT_EQ(level.Text("d_pricename"), "VIP会员价");
    EXPECT_EQ(level.Text("d_pic"), "images/defaultlevel.gif");
  }
  EXPECT_THAT(Levels(), ElementsAre("游客:1", "普通会员:2", "金卡:3", "金卡:4", "金卡:5", "金卡:6",
                                    "金卡:7"));

  // Editing keeps a typed threshold when the upgrade is off, and the position and role.
  Edit(3, {{"d_name", "银卡"},
           {"d_isupgradeflag", "0"},
           {"d_moneyneeded", "300"},
           {"d_discount", "12"},
           {"d_pic", "UploadFile/Level/a.gif"}});
  const DbRow edited = shop.Row("Kestrune_UserLevel", 3);
  EXPECT_EQ(edited.Amount("d_moneyneeded"), Yuan(300));
  EXPECT_EQ(edited.Real("d_discount"), 10);
  EXPECT_EQ(edited.Text("d_pic"), "UploadFile/Level/a.gif");
  EXPECT_EQ(edited.Int("d_order"), 3);
  EXPECT_EQ(edited.Int("d_sysflag"), 0);
}

TEST_F(MemberLevels, RefusalsChangeNothing) {
  const struct {
    const char* action;
    UrlParameters form;
    const char* message;
  } cases[] = {
      {"save", {{"d_name", " "}}, "提示：等级名称不允许为空！"},
      {"save", {{"d_name", std::string(49, 'a') + "字"}}, "提示：等级名称超过最大长度25个字！"},
      {"edit&save=1&id=2", {{"d_name", ""}}, "提示：等级名称不允许为空！"},
      {"edit&save=1&id=99", {{"d_name", "x"}}, kBadParameter},
      {"edit&save=1&id=2x", {{"d_name", "x"}}, kBadParameter},
      {"edit&id=99", {}, kBadParameter},
      {"del", {{"selectdel", ""}}, "提示：请选择记录再删除！"},
      {"del", {{"selectdel", "3 or 1=1"}}, "提示：请选择记录再删除！"},
  };
  Add({{"d_name", "金卡"}});
  for (const auto& [action, form, message] : cases) {
    EXPECT_EQ(admin.Post(std::string("?m=admin_userlevel&action=") + action, form).alert(), message)
        << action;
  }
  constexpr char kWidest[] = "字字字字字字字字字字字字字字字字字字字字字字字字字";
  EXPECT_TRUE(Add({{"d_name", kWidest}}).Has("新增会员等级成功！"));
  EXPECT_THAT(Levels(), ElementsAre("游客:1", "普通会员:2", "金卡:3", std::string(kWidest) + ":4"));
}

TEST_F(MemberLevels, DeletionMovesTheMembersAndLeavesTheStorefrontsOwnLevels) {
  for (const char* name : {"铜卡", "银卡"}) Add({{"d_name", name}});
  shop.AddMember("bob", {{"d_level", 3}});
  shop.AddMember("ann", {{"d_level", 4}});
  const auto cup = shop.AddProduct("cup", Yuan(10));
  for (int level : {2, 3, 4}) {
    shop.db().Insert("Kestrune_ProductDiscount",
                     {{"d_productid", cup}, {"d_levelid", level}, {"d_discount", 8}});
  }

  const std::string list = admin.Get("?m=admin_userlevel").text;
  EXPECT_THAT(list, HasSubstr("<input type=checkbox name=selectdel disabled>"));
  EXPECT_THAT(list, Not(HasSubstr("name=selectdel value='1'")));
  EXPECT_THAT(list, HasSubstr("name=selectdel value='3'"));

  // A made-up post cannot take the levels of visitors and new members.
  for (const char* ids : {"1", "3,2"}) {
    EXPECT_EQ(admin.Post("?m=admin_userlevel&action=del", {{"selectdel", ids}}).alert(),
              "提示：游客等级和新会员等级不能删除！");
  }
  EXPECT_EQ(shop.Count("Kestrune_UserLevel"), 4);

  const Answer deleted = admin.Post("?m=admin_userlevel&action=del", {{"selectdel", "3"}});
  EXPECT_EQ(deleted.alert(), "删除操作成功！");
  EXPECT_EQ(deleted.redirect(), "?m=admin_userlevel");
  EXPECT_THAT(Levels(), ElementsAre("游客:1", "普通会员:2", "银卡:4"));
  EXPECT_EQ(shop.MemberRow("bob").Int("d_level"), 2);
  EXPECT_EQ(shop.MemberRow("ann").Int("d_level"), 4);
  EXPECT_THAT(shop.Column(Sql("select d_levelid from Kestrune_ProductDiscount order by d_levelid")),
              ElementsAre("2", "4"));
}

TEST_F(MemberLevels, TheStorefrontFollowsEveryChangeAtOnce) {
  EXPECT_EQ(visitor.Get("?t=probe").text, "商城价");
  Edit(1, {{"d_name", "游客"}, {"d_pricename", "零售价"}});
  EXPECT_EQ(visitor.Get("?t=probe").text, "零售价");

  Browser member = shop.Member(shop.AddMember("bob", {{"d_level", 3}}));
  EXPECT_EQ(member.Get("?t=probe").text, "");
  Add({{"d_name", "金卡"}, {"d_pricename", "金卡价"}});
  EXPECT_EQ(member.Get("?t=probe").text, "金卡价");

  // The first level goes nowhere, and neither does the last.
  for (const char* move :
       {"id=1&action=up&order=1", "id=3&action=DOWN&order=3", "id=x&action=up&order=1"}) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_userlevel&") + move).alert(), "操作成功！");
  }
  EXPECT_THAT(Levels(), ElementsAre("游客:1", "普通会员:2", "金卡:3"));
  admin.Get("?m=admin_userlevel&id=3&action=up&order=3");
  EXPECT_THAT(Levels(), ElementsAre("游客:1", "普通会员:3", "金卡:2"));

  admin.Post("?m=admin_userlevel&action=del", {{"selectdel", "3"}});
  EXPECT_EQ(member.Get("?t=probe").text, "");
}

TEST_F(MemberLevels, TheFormsShowTheStoredLevel) {
  shop.db().Update("Kestrune_UserLevel", 2,
                   {{"d_name", kHostileText},
                    {"d_discount", 9.5},
                    {"d_isupgradeflag", 0},
                    {"d_moneyneeded", Yuan("1234.5")}});
  const Answer form = admin.Get("?m=admin_userlevel&action=edit&id=2");
  EXPECT_TRUE(form.Has("action='?m=admin_userlevel&amp;action=edit&amp;id=2&amp;save=1'"));
  EXPECT_TRUE(form.Has("value='9.5'"));
  EXPECT_TRUE(form.Has("value='1234.5'"));
  EXPECT_TRUE(form.Has("name='d_isupgradeflag' value='0' checked"));
  EXPECT_TRUE(form.Has("lm=level"));
  EXPECT_FALSE(form.Has("<script>x()"));
  const Answer blank = admin.Get("?m=admin_userlevel&action=add");
  EXPECT_TRUE(blank.Has("name='d_orderlimitednum' value='0'"));
  EXPECT_TRUE(blank.Has("name='d_giftflag' value='1' checked"));

  const std::string list = admin.Get("?m=admin_userlevel").text;
  EXPECT_THAT(list, HasSubstr("<td>9.5</td>"));
  EXPECT_THAT(list, HasSubstr("1,234.50"));
  EXPECT_THAT(list, Not(HasSubstr("<script>x()")));
}

}  // namespace
}  // namespace kestrune
