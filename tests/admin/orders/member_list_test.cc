#include "support/test_shop.h"

namespace kestrune {
namespace {

class MemberList : public ShopTest {
 protected:
  Answer Act(const std::string& action, const UrlParameters& form, const std::string& search = "") {
    return admin.Post("?m=admin_user&action=" + action + search, form);
  }

  std::vector<std::string> Listed(const std::string& query) {
    std::vector<std::string> names;
    const std::string text = admin.Get("?m=admin_user" + query).text;
    const std::string marker = "title='修改信息'>";
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + 1)) {
      const std::size_t start = at + marker.size();
      names.push_back(text.substr(start, text.find('<', start) - start));
    }
    return names;
  }

  std::vector<std::string> BonusRows() {
    return shop.Column(
        Sql("select d_username || ':' || d_add || ':' || d_balance || ':' || d_operator"
            " from Kestrune_WBLog where d_type = 1 order by d_id"));
  }

  void TurnBonusOn(int points) {
    shop.SetConfig({{"d_wbflag", 1}, {"d_regwbflag", 1}, {"d_regwb", points}});
  }
};

TEST_F(MemberList, FindsByPartOfTheNameAndByLevelNewestFirst) {
  const auto vip = shop.db().Insert("Kestrune_UserLevel", {{"d_name", "金卡"}, {"d_order", 3}});
  shop.AddMember("anna", {{"d_level", vip}});
  shop.clock.Advance(60);
  shop.AddMember("hanna");
  shop.clock.Advance(60);
  shop.AddMember("otto", {{"d_level", vip}});
  shop.clock.Advance(60);
  shop.AddMember("lost", {{"d_level", 99}});

  EXPECT_THAT(Listed(""), ElementsAre("lost", "otto", "hanna", "anna"));
  EXPECT_THAT(Listed("&qname=NN"), ElementsAre("hanna", "anna"));
  EXPECT_THAT(Listed("&qname=n&qlevel=" + std::to_string(vip)), ElementsAre("anna"));
  // A level that is no whole number filters nothing.
  EXPECT_THAT(Listed("&qname=n&qlevel=1x"), ElementsAre("hanna", "anna"));

  const std::string page = admin.Get("?m=admin_user").text;
  EXPECT_THAT(page, HasSubstr("<td>金卡</td>"));
  EXPECT_THAT(page, HasSubstr("<td>获取等级名称失败</td>"));
  EXPECT_THAT(page, HasSubstr("action=edit&amp;name=otto"));

  const Answer none = admin.Get("?m=admin_user&qname=zzz");
  EXPECT_TRUE(none.Has("暂无此类数据！"));
  EXPECT_FALSE(none.Has("actionform"));
}

TEST_F(MemberList, PagesCarryTheSearch) {
  shop.SetConfig({{"d_listnum", 2}});
  for (const char* name : {"ann1", "ann2", "ann3", "bob"}) {
    shop.AddMember(name);
    shop.clock.Advance(60);
  }
  EXPECT_THAT(Listed("&qname=ann&page=2"), ElementsAre("ann1"));
  EXPECT_THAT(admin.Get("?m=admin_user&qname=ann").text,
              HasSubstr("qname=ann&amp;qlevel=&amp;page=2"));
}

TEST_F(MemberList, ApprovalGrantsTheRegistrationBonusOncePerMember) {
  TurnBonusOn(30);
  const auto waiting = shop.AddMember("wait", {{"d_checkflag", 0}, {"d_wbbalance", 5}});
  const auto rewarded = shop.AddMember("early", {{"d_checkflag", 0}});
  const auto early = shop.MemberRow(rewarded).id();
  shop.db().Insert("Kestrune_WBLog", {{"d_username", "early"},
                                      {"d_type", 1},
                                      {"d_add", 30},
                                      {"d_balance", 30},
                                      {"d_operator", "系统自动"}});
  const auto wait = shop.MemberRow(waiting).id();

  const Answer answer =
      Act("check", {{"selectdel", wait}, {"selectdel", early}, {"selectdel", 999}}, "&qname=a");
  EXPECT_EQ(answer.alert(), "审核用户成功！");
  EXPECT_EQ(answer.redirect(), "?m=admin_user&qname=a&qlevel=");
  Act("check", {{"selectdel", wait}});

  EXPECT_TRUE(shop.MemberRow("wait").Flag("d_checkflag"));
  EXPECT_TRUE(shop.MemberRow("early").Flag("d_checkflag"));
  EXPECT_EQ(shop.MemberRow("wait").Int("d_wbbalance"), 35);
  EXPECT_EQ(shop.MemberRow("early").Int("d_wbbalance"), 0);
  EXPECT_EQ(shop.MemberRow("wait").Int("d_wb"), 0);
  EXPECT_THAT(BonusRows(), ElementsAre("early:30:30:系统自动", "wait:30:35:系统操作"));
}

TEST_F(MemberList, SimultaneousApprovalsGrantTheBonusOnce) {
  TurnBonusOn(30);
  const auto id = shop.MemberRow(shop.AddMember("bob", {{"d_checkflag", 0}})).id();
  InParallel(8, [&] { Act("check", {{"selectdel", id}}); });
  EXPECT_EQ(shop.MemberRow("bob").Int("d_wbbalance"), 30);
  EXPECT_THAT(BonusRows(), ElementsAre("bob:30:30:系统操作"));
}

TEST_F(MemberList, WithoutTheBonusApprovalOnlyApproves) {
  const auto id = shop.MemberRow(shop.AddMember("bob", {{"d_checkflag", 0}})).id();
  for (const Fields& config : std::vector<Fields>{
           {{"d_wbflag", 0}, {"d_regwbflag", 1}, {"d_regwb", 30}},
           {{"d_wbflag", 1}, {"d_regwbflag", 0}, {"d_regwb", 30}},
       }) {
    shop.SetConfig(config);
    Act("check", {{"selectdel", id}});
  }
  EXPECT_TRUE(shop.MemberRow("bob").Flag("d_checkflag"));
  EXPECT_EQ(shop.MemberRow("bob").Int("d_wbbalance"), 0);
  EXPECT_EQ(shop.Count("Kestrune_WBLog"), 0);
}

TEST_F(MemberList, LockingStopsTheLoginAndApprovalLeavesTheLock) {
  const auto id = shop.MemberRow(shop.AddMember("bob")).id();
  EXPECT_EQ(Act("lock", {{"selectdel", id}}).alert(), "操作成功！");
  Act("check", {{"selectdel", id}});
  EXPECT_TRUE(shop.MemberRow("bob").Flag("d_lockflag"));
  const Answer login =
      visitor.Post("?t=logincheck", {{"username", "bob"}, {"userpwd", kTestPassword}});
  EXPECT_NE(login.redirect(), "?t=memberhome");

  Act("unlock", {{"selectdel", id}});
  EXPECT_FALSE(shop.MemberRow("bob").Flag("d_lockflag"));
}

TEST_F(MemberList, DeletionKeepsTheMembersRowsAndTheirName) {
  const auto id = shop.MemberRow(shop.AddMember("bob")).id();
  shop.db().Insert("Kestrune_Message", {{"d_username", "bob"}, {"d_title", "hi"}});
  EXPECT_EQ(Act("del", {{"selectdel", id}}).alert(), "删除信息成功！");
  EXPECT_FALSE(shop.db().Find("Kestrune_User", id));
  EXPECT_EQ(shop.Count("Kestrune_Message"), 1);
  // Whoever registered the name would read the messages.
  const Answer again = visitor.Post(
      "?t=register3",
      {{"d_name", "bob"}, {"d_password", "pass123"}, {"d_confirmpassword", "pass123"}});
  EXPECT_EQ(again.alert(), "提示：bob已经被注册！");
}

TEST_F(MemberList, ABadSelectionChangesNothing) {
  const auto id = shop.MemberRow(shop.AddMember("bob", {{"d_checkflag", 0}})).id();
  const std::string ids[] = {"", "1) or (1=1", std::to_string(id) + ",x", "0" + std::to_string(id)};
  for (const std::string& list : ids) {
    EXPECT_EQ(Act("check", {{"selectdel", list}}).alert(), "提示：请选择记录再操作！") << list;
    EXPECT_EQ(Act("lock", {{"selectdel", list}}).alert(), "提示：请选择记录再操作！") << list;
    EXPECT_EQ(Act("del", {{"selectdel", list}}).alert(), "提示：请选择记录再删除！") << list;
  }
  const DbRow bob = shop.MemberRow("bob");
  EXPECT_FALSE(bob.Flag("d_checkflag"));
  EXPECT_FALSE(bob.Flag("d_lockflag"));
}

TEST_F(MemberList, MemberTextsAndTheSearchCannotRunInTheConsole) {
  shop.AddMember("eve", {{"d_email", kHostileText}});
  shop.db().Insert("Kestrune_UserLevel", {{"d_name", kHostileText}});
  const std::string page = admin.Get(std::string("?m=admin_user&qname=") + "'\"><script>").text;
  EXPECT_THAT(page, Not(HasSubstr("<script>x()")));
  EXPECT_THAT(page, Not(HasSubstr("\"><script>")));
  EXPECT_THAT(page, HasSubstr("&lt;script&gt;x()"));
  const Answer answer = Act("lock", {{"selectdel", 1}}, "&qname=%27);alert(1);//");
  EXPECT_THAT(answer.text, Not(HasSubstr("');alert(1)")));
}

}  // namespace
}  // namespace kestrune
