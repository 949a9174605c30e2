#include "core/md5.h"
#include "platform/text.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class Accounts : public ShopTest {
 protected:
  Answer Register(const UrlParameters& changes = {}) {
    UrlParameters form = {{"d_name", "张三"},
                          {"d_password", "密码口"},
                          {"d_confirmpassword", "密码口"},
                          {"d_email", "z@example.com"}};
    for (const auto& change : changes) {
      std::erase_if(form, [&](const auto& field) { return field.first == change.first; });
    }
    form.insert(form.end(), changes.begin(), changes.end());
    return visitor.Post("?t=register3", form);
  }

  Answer LogIn(const std::string& name, const std::string& password) {
    return visitor.Post("?t=logincheck", {{"username", name}, {"userpwd", password}});
  }

  bool CanLogIn(const std::string& name, const std::string& password) {
    return LogIn(name, password).redirect() == "?t=memberhome";
  }

  Answer Recover(const std::string& answer, const std::string& new_password = "") {
    return visitor.Post(new_password.empty() ? "?t=forgetpwd3" : "?t=forgetpwd3&action=reset",
                        {{"username", "bob"},
                         {"question", "Pet"},
                         {"answer", answer},
                         {"newpwd", new_password},
                         {"confirmpwd", new_password}});
  }
};

TEST_F(Accounts, AChineseNameAndPasswordSurviveRegistrationAndLogin) {
  shop.SetConfig(
      {{"d_regwbflag", 1}, {"d_regwb", 50}, {"d_birthdaywbflag", 1}, {"d_birthdaywb", 7}});
  EXPECT_TRUE(
      Register({{"d_birthday", "1990-3-15"}, {"d_col3", "阅读"}, {"d_col3", "数码"}}).Has("张三"));
  const DbRow member = shop.MemberRow("张三");
  EXPECT_EQ(member.Int("d_level"), 2);
  EXPECT_EQ(member.Text("d_col3"), "阅读, 数码");
  EXPECT_THAT(shop.Column(Sql("select d_reason || d_balance from Kestrune_WBLog order by d_id")),
              ElementsAre("注册送币50", "生日送币57"));
  EXPECT_EQ(visitor.Get("?t=memberhome").redirect(), "?t=loginmain");

  EXPECT_FALSE(CanLogIn("张三", "密码门"));
  EXPECT_TRUE(CanLogIn("张三", " 密码口 "));
  EXPECT_EQ(shop.MemberRow("张三").Int("d_loginnum"), 2);
  EXPECT_TRUE(visitor.Get("?t=memberinfo").Has("value=\"数码\" checked"));
  visitor.Get("?t=logout");
  EXPECT_EQ(visitor.Get("?t=memberhome").redirect(), "?t=loginmain");
}

TEST_F(Accounts, RegistrationStopsAtTheFirstBadEntry) {
  shop.SetConfig({{"d_mailonlyflag", 1}, {"d_requirefield", "d_email|d_receivetel"}});
  shop.db().Execute("update Kestrune_UserSub set d_requireflag = 1 where d_order = 3");
  shop.AddMember("Bob");
  shop.db().Insert("Kestrune_Order", {{"d_username", "deleted"}});
  const std::pair<UrlParameters, const char*> cases[] = {
      {{{"d_name", "a<b"}}, "提示：名称不能使用特殊符号！"},
      {{{"d_name", "BOB"}, {"d_password", ""}}, "提示：BOB已经被注册！"},
      {{{"d_name", "Deleted"}}, "提示：Deleted已经被注册！"},
      {{{"d_password", "abcde"}}, "提示：密码最少6位,最多50位字符！"},
      {{{"d_password", "abcdef"}}, "提示：密码和确认密码必须相同！"},
      {{{"d_email", ""}}, "提示：Email不能为空！"},
      {{{"d_email", "MEMBER@example.com"}}, "提示：MEMBER@example.com已经被注册！"},
      {{{"d_msn", "');x('"}}, "提示：');x('格式不对！"},
      {{{"d_qq", "12a"}}, "提示：qq格式不对！"},
      {{}, "提示：收货人电话不能为空！"},
      {{{"d_receivetel", "1"}}, "提示：兴趣爱好不能为空！"},
  };
  for (const auto& [changes, message] : cases) EXPECT_EQ(Register(changes).alert(), message);
  shop.SetConfig({{"d_regflag", 0}});
  EXPECT_EQ(Register({{"d_receivetel", "1"}, {"d_col3", "x"}}).alert(), kBadParameter);
  EXPECT_EQ(shop.Count("Kestrune_User"), 1);
}

// Each listed field is asked for by its own caption, in the order of the form.
TEST_F(Accounts, AsksForEveryListedFieldInTurn) {
  const std::pair<const char*, const char*> fields[] = {
      {"d_truename", "真实名称"},
      {"d_question", "密码问题"},
      {"d_answer", "密码答案"},
      {"d_email", "Email"},
      {"d_tel", "电话"},
      {"d_mobile", "手机"},
      {"d_address", "地址"},
      {"d_postcode", "邮编"},
      {"d_sex", "性别"},
      {"d_birthday", "生日"},
      {"d_msn", "MSN"},
      {"d_qq", "QQ"},
      {"d_homepage", "主页"},
      {"d_recommenduser", "推荐用户"},
      {"d_receiver", "收货人"},
      {"d_receiveemail", "收货人邮件"},
      {"d_receivetel", "收货人电话"},
      {"d_receivepostcode", "收货人邮编"},
      {"d_receiveaddress", "收货人地址"},
  };
  const auto value_for = [](const std::string& column) -> std::string {
    if (column == "d_email" || column == "d_msn" || column == "d_receiveemail")
      return "m@example.com";
    if (column == "d_birthday") return "1990-3-15";
    return "1";
  };
  std::vector<std::string> listed;
  for (const auto& [column, caption] : fields) listed.push_back(column);
  shop.SetConfig({{"d_requirefield", Join(listed, "|")}, {"d_mailonlyflag", 0}});

  Browser bob = shop.Member(shop.AddMember("bob"));
  UrlParameters registration = {{"d_email", ""}};
  UrlParameters profile;
  for (const auto& [column, caption] : fields) {
    const std::string message = std::string("提示：") + caption + "不能为空！";
    EXPECT_EQ(Register(registration).alert(), message);
    std::erase_if(registration, [&](const auto& field) { return field.first == column; });
    registration.emplace_back(column, value_for(column));
    // The profile leaves the answer, the recommender and the consignee alone.
    const std::string_view name = column;
    if (name == "d_answer" || name.starts_with("d_re")) continue;
    EXPECT_EQ(bob.Post("?t=memberinfo&action=save", profile).alert(), message);
    profile.emplace_back(column, value_for(column));
  }
  EXPECT_TRUE(Register(registration).Has("欢迎加入"));
  EXPECT_EQ(bob.Post("?t=memberinfo&action=save", profile).alert(), "提示：会员信息修改成功！");
}

TEST_F(Accounts, SimultaneousRegistrationsCannotShareAName) {
  std::atomic<int> refused = 0;
  InParallel(8, [&] { refused += Register().alert() == "提示：张三已经被注册！"; });
  EXPECT_EQ(refused, 7);
}

TEST_F(Accounts, OnlyTheMailedLinkVerifiesAndOnlyWhileVerificationIsOn) {
  shop.SetConfig({{"d_selectedmailflag", 1},
                  {"d_sendmailflag", 1},
                  {"d_regcheckflag", 1},
                  {"d_mailverifyflag", 1},
                  {"d_regwbflag", 1},
                  {"d_regwb", 50}});
  Register({{"d_question", "<b>"}});
  ASSERT_EQ(shop.mailer.sent.size(), 2u);
  EXPECT_EQ(shop.mailer.sent[0].html_body, "用户名称：张三 密码问题：&lt;b&gt;");
  const std::string link = ReplaceAll(AfterLast(shop.mailer.sent[1].html_body, '/'), "&amp;", "&");
  EXPECT_EQ(LogIn("张三", "密码口").alert(), "提示：您还未通过管理员的审核！");

  const std::string guess = HashMd5("张三" + HashMd5("密码口"));
  EXPECT_EQ(visitor.Get("?t=regverify&username=张三&code=" + guess).alert(), kBadParameter);
  shop.SetConfig({{"d_mailverifyflag", 0}});
  EXPECT_EQ(visitor.Get(link).alert(), kBadParameter);
  shop.SetConfig({{"d_mailverifyflag", 1}});
  EXPECT_EQ(visitor.Get(link).alert(), "确认成功！");
  EXPECT_EQ(visitor.Get(link).alert(), kBadParameter);
  EXPECT_TRUE(CanLogIn("张三", "密码口"));
  EXPECT_EQ(shop.Count("Kestrune_WBLog"), 0);
}

TEST_F(Accounts, LoginTellsOfALockOnlyToWhoKnowsThePassword) {
  shop.AddMember("bob", {{"d_lockflag", 1}});
  EXPECT_EQ(LogIn("", "").alert(), "提示：您输入的用户不存在！");
  EXPECT_EQ(LogIn("bob", "wrong").alert(), "提示：您输入的密码不正确！");
  EXPECT_EQ(LogIn("B'ob", kTestPassword).alert(), "提示：您已经被缩定！");
}

TEST_F(Accounts, TheResetRouteNeedsARealAnswer) {
  shop.AddMember("bob", {{"d_question", "Pet"}, {"d_answer", HashMd5("")}});
  EXPECT_EQ(Recover("", "stolen").alert(), "提示：信息提供错误！");
  shop.db().Execute("update Kestrune_User set d_answer = ?", HashMd5("猫"));
  EXPECT_EQ(Recover("狗", "stolen").alert(), "提示：信息提供错误！");
  EXPECT_TRUE(Recover("猫").Has("name=\"answer\" value=\"猫\""));
  EXPECT_EQ(Recover("猫", "chosen").alert(), "密码重设成功！");
  EXPECT_TRUE(CanLogIn("bob", "chosen"));
}

TEST_F(Accounts, TheMailRouteCannotBeBypassedAndLocksNobodyOut) {
  shop.SetConfig({{"d_selectedmailflag", 1}, {"d_getpasswordflag", 1}});
  shop.AddMember("bob", {{"d_question", "Pet"}, {"d_answer", HashMd5("猫")}});
  shop.mailer.refusal = "550";
  EXPECT_TRUE(Recover("猫").Has("邮件没有发出"));
  EXPECT_TRUE(CanLogIn("bob", kTestPassword));

  shop.mailer.refusal.reset();
  Recover("猫", "chosen");
  EXPECT_FALSE(CanLogIn("bob", "chosen"));
  EXPECT_TRUE(CanLogIn("bob", Split(shop.mailer.sent.at(0).html_body, "：").at(1).substr(0, 9)));
}

TEST_F(Accounts, TheProfileKeepsWhatItMayNotOrNeedNotChange) {
  shop.SetConfig({{"d_mailonlyflag", 1}, {"d_birthdaywbflag", 1}, {"d_requirefield", "d_answer"}});
  Browser bob =
      shop.Member(shop.AddMember("bob", {{"d_answer", "kept"}, {"d_birthday", At("1990-1-2")}}));
  EXPECT_EQ(bob.Post("?t=memberinfo&action=save", {{"d_email", "member@example.com"},
                                                   {"d_birthday", "1990-3-15"},
                                                   {"d_name", "eve"},
                                                   {"d_truename", kHostileText},
                                                   {"d_col1", kHostileText}})
                .alert(),
            "提示：会员信息修改成功！");
  const DbRow member = shop.MemberRow("bob");
  EXPECT_EQ(member.Text("d_answer"), "kept");
  EXPECT_EQ(member.Date("d_birthday"), At("1990-1-2"));
  EXPECT_EQ(member.Text("d_truename"), kHostileText);
  EXPECT_THAT(bob.Get("?t=memberinfo").text, Not(HasSubstr("<script>x()")));

  const auto change = [&](const char* old_password) {
    return bob
        .Post("?t=memberchangepwd&action=save",
              {{"oldpwd", old_password}, {"newpwd", "n"}, {"confirmpwd", "n"}})
        .alert();
  };
  EXPECT_EQ(change("wrong"), "提示:原密码错误，请返回重新输入");
  EXPECT_EQ(change(kTestPassword), "密码修改成功！");
  EXPECT_TRUE(CanLogIn("bob", "n"));

  EXPECT_EQ(bob.Post("?t=memberreceiver&action=save", {{"r_name", ";"}}).alert(),
            "提示:名称不能为空！");
  bob.Post("?t=memberreceiver&action=save", {{"r_name", "李四"}, {"r_address", "O'Neil <1>"}});
  EXPECT_TRUE(bob.Get("?t=memberreceiver").Has("ONeil &lt;1&gt;"));
}

}  // namespace
}  // namespace kestrune
