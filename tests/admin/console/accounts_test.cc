/*
 * Tests console accounts from both sides: the logged-in admin browser manages users, rights,
 * passwords and the login log, while guest is a second browser that logs in as those users. The
 * helpers wrap the requests, and RightsOf reads the granted codes from the database. Accounts are
 * addressed by number in some requests and by name in others. The admin is account 1, so the first
 * one added is 2.
 */
#include "core/md5.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class ConsoleAccounts : public ShopTest {
 protected:
  Answer Manage(const std::string& action, const UrlParameters& form) {
    return admin.Post("?m=admin_manager&action=" + action, form);
  }

  Answer Add(const std::string& name) {
    return Manage("save", {{"username", name}, {"password", kTestPassword}});
  }

  Answer LogIn(const std::string& name, const std::string& password = kTestPassword) {
    return guest.Post("?m=admin_login&action=check", {{"usercode", name}, {"password", password}});
  }

  std::vector<std::string> RightsOf(const std::string& name) {
    return shop.Column(
        Sql("select d_functioncode from Kestrune_ManagerFunction where d_adminname = ? order by 1",
            name));
  }

  // Starts without a login and keeps its own cookies, so its session is separate from that of the
  // admin browser.
  Browser guest{shop.host(), "admin.asp"};
};

TEST_F(ConsoleAccounts, LoginOpensANewSessionAndLogoutEndsIt) {
  EXPECT_EQ(LogIn("nobody").alert(), "提示：您输入的用户不存在！");
  EXPECT_EQ(LogIn("admin", "wrong").alert(), "提示：您输入的密码不正确！");
  // Neither failed attempt reaches the login log.
  EXPECT_EQ(shop.Count("Kestrune_LoginLog"), 0);
  EXPECT_TRUE(guest.Get("?").Has("loginform"));

  // The blank, the quote and the semicolon are dropped and case is ignored, which leaves admin.
  EXPECT_EQ(LogIn(" AD'MIN;").redirect(), "?m=admin_index");
  EXPECT_TRUE(guest.Get("?").Has("<frameset"));

  // The copy keeps the cookie of the first login. Logging in again moves guest to a new session,
  // and the old cookie must then lead back to the login page.
  Browser with_old_cookie = guest;
  LogIn("admin");
  EXPECT_EQ(with_old_cookie.Get("?m=admin_main").redirect(), "?m=admin_login");

  guest.Get("?m=admin_login&action=out");
  EXPECT_EQ(guest.Get("?m=admin_main").redirect(), "?m=admin_login");
}

TEST_F(ConsoleAccounts, TheLogIsFilteredPagedAndDeletedFrom) {
  Add("小王");
  // The log shows this header's value, so it must come out escaped on the page.
  guest.headers.Add("X-Forwarded-For", kHostileText);
  // Makes the log entries 1 for admin and 2 to 4 for 小王. At two per page, the second page for 小王
  // holds one entry.
  for (const char* name : {"admin", "小王", "小王", "小王"}) LogIn(name);
  shop.SetConfig({{"d_listnum", 2}});

  const Answer page = admin.Get("?m=admin_loginlog&d_name=小王&page=2");
  EXPECT_THAT(page.text, HasSubstr("共<b>3</b>个"));
  EXPECT_THAT(page.text, HasSubstr("&lt;script&gt;x()&lt;/script&gt;</td><td>1</td><td>3</td>"));
  // A name of 0 sets no filter, so all four entries are counted.
  EXPECT_THAT(admin.Get("?m=admin_loginlog&d_name=0").text, HasSubstr("共<b>4</b>个"));

  const std::string del = "?m=admin_loginlog&action=del&d_name=小王";
  EXPECT_EQ(admin.Post(del, {{"selectdel", "1, x"}}).alert(), kBadParameter);
  // The selection may also come as a repeated field. The redirect keeps the filter, with the name
  // percent-encoded in GBK.
  EXPECT_EQ(admin.Post(del, {{"selectdel", 2}, {"selectdel", 4}}).redirect(),
            "?m=admin_loginlog&d_name=%D0%A1%CD%F5");
  EXPECT_THAT(shop.Column(Sql("select d_id from Kestrune_LoginLog order by d_id")),
              ElementsAre("1", "3"));
}

TEST_F(ConsoleAccounts, RightsAreReplacedWholeAndFollowTheAccount) {
  // Neither name has an account yet. Rights posted for them must not be waiting when bob is
  // created, nor when he is later renamed to rob.
  for (const char* free_name : {"bob", "rob"}) {
    Manage(std::string("set&save=1&id=") + free_name, {{"functioncode", "XT_Manage_Manager"}});
  }
  EXPECT_THAT(Add("bob").text, HasSubstr("新增用户成功！"));
  EXPECT_THAT(RightsOf("bob"), IsEmpty());

  Manage("set&save=1&id=bob", {{"functioncode", "XT_Manage_Set"}});
  // The second save replaces the first, so XT_Manage_Set is gone and the two codes here remain.
  Manage("set&save=1&id=bob",
         {{"functioncode", "XT_Manage_Main"}, {"functioncode", "XT_Manage_Pay"}});
  const Answer page = admin.Get("?m=admin_manager&action=set&id=bob");
  EXPECT_TRUE(page.Has("'XT_Manage_Pay' checked"));
  EXPECT_FALSE(page.Has("'XT_Manage_Set' checked"));

  // Account 2 is renamed twice, first by case alone, which must not count as a clash with itself.
  // Rights are stored by name, so they have to be moved along each time.
  for (const char* name : {"BOB", "rob"}) {
    EXPECT_THAT(Manage("edit&id=2&save=1", {{"username", name}}).text, HasSubstr("信息更新成功！"));
    EXPECT_THAT(RightsOf(name), ElementsAre("XT_Manage_Main", "XT_Manage_Pay"));
  }
  EXPECT_EQ(LogIn("rob").redirect(), "?m=admin_index");  // an empty box kept the password
  EXPECT_THAT(admin.Get("?m=admin_manager&username=O").text, HasSubstr("共<b>1</b>个"));

  // The unknown name is passed over. The guest is still logged in as rob, but without an account
  // left the session has no rights, so it meets the error page and not the login.
  Manage("del", {{"selectdel", "nobody"}, {"selectdel", "rob"}});
  EXPECT_EQ(shop.Count("Kestrune_Admin"), 1);
  EXPECT_EQ(guest.Get("?m=admin_main").redirect(), "?m=admin_error&errnum=1");
}

TEST_F(ConsoleAccounts, RefusalsChangeNothing) {
  const std::string update = "edit&id=2&save=1";
  // Names and passwords are judged after cleaning, so "';" and six blanks count as empty. The
  // limits differ: a new name of 51 characters is too long, while an update already refuses a name
  // or password of 21.
  const struct {
    std::string action, name, password, message;
  } cases[] = {
      {"save", "';", "123456", "提示：用户名不允许为空！"},
      {"save", "a b", "123456", "提示：用户名格式不对！"},
      {"save", std::string(51, 'a'), "123456", "提示：用户名超过最大长度！"},
      {"save", "eve", "      ", "提示：密码不允许为空！"},
      {"save", "eve", "12345", "提示：用户密码最小六位！"},
      {"save", "BOB", "123456", "提示：您选择的用户名BOB已经存在！"},
      {update, "", "", "提示：用户姓名不允许为空！"},
      {update, std::string(21, 'a'), "", "提示：用户姓名超过最大长度！"},
      {update, "eve", std::string(21, 'a'), "提示：用户密码超过最大长度！"},
      {update, "Admin", "123456", "提示：您选择的用户名Admin已经存在！"},
      {"edit&id=9&save=1", "eve", "", kBadParameter},
      {"del", "", "", "提示：请选择记录再删除！"},
  };
  // Has to come first: the cases need bob as account 2 and as the name that BOB repeats.
  Add("bob");
  for (const auto& [action, name, password, message] : cases) {
    EXPECT_EQ(Manage(action, {{"username", name}, {"password", password}}).alert(), message);
  }
  // Finding both rows by the hash shows that neither names nor passwords were changed.
  EXPECT_THAT(
      shop.Column(Sql("select d_name from Kestrune_Admin where d_password = ? order by d_id",
                      HashMd5(kTestPassword))),
      ElementsAre("admin", "bob"));
  EXPECT_EQ(RightsOf("admin").size(), 47u);
}

TEST_F(ConsoleAccounts, ChangingOnesPasswordTakesTheOldOneAndANewOne) {
  const auto change = [&](const char* old_password, const char* new_password) {
    return admin.Post("?m=admin_changepassword&action=save",
                      {{"password", old_password}, {"password2", new_password}});
  };
  EXPECT_EQ(change("wrong", "changed1").alert(), "原密码错误，请返回重新输入");
  EXPECT_EQ(change(kTestPassword, "  ").alert(), "提示：密码不允许为空！");
  // The new password is trimmed before it is stored, so the login below works without the blanks.
  EXPECT_THAT(change(kTestPassword, " changed1 ").text, HasSubstr("密码修改成功！"));
  EXPECT_EQ(LogIn("admin").alert(), "提示：您输入的密码不正确！");
  EXPECT_EQ(LogIn("admin", "changed1").redirect(), "?m=admin_index");
}

}  // namespace
}  // namespace kestrune
