#include "core/md5.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr SqlName kNamedTables[] = {"Kestrune_Order",    "Kestrune_Account", "Kestrune_WBLog",
                                    "Kestrune_Favorite", "Kestrune_Message", "Kestrune_Prepay"};

class MemberEdit : public ShopTest {
 protected:
  MemberEdit() {
    shop.AddMember("bob", {{"d_answer", HashMd5("cat")}, {"d_sex", 1}, {"d_col3", "音乐"}});
    id = shop.MemberRow("bob").id();
  }

  // The form as the browser would send it back unchanged, with `changes`.
  Answer Save(const UrlParameters& changes, std::int64_t member = 0) {
    UrlParameters form = {{"d_name", "bob"},
                          {"d_email", "bob@example.com"},
                          {"d_sex", "1"},
                          {"d_col1", "北京"},
                          {"d_col2", "广告"}};
    for (const auto& change : changes) {
      std::erase_if(form, [&](const auto& field) { return field.first == change.first; });
    }
    form.insert(form.end(), changes.begin(), changes.end());
    return admin.Post("?m=admin_user&action=update&id=" + std::to_string(member ? member : id),
                      form);
  }

  std::int64_t id = 0;
};

TEST_F(MemberEdit, TheFormShowsTheRecordAndItsOwnFields) {
  shop.db().Update("Kestrune_User", id,
                   {{"d_truename", kHostileText},
                    {"d_birthday", At("1990-03-05 00:00:00")},
                    {"d_col2", "杂志"},
                    {"d_col3", "阅读, 数码"}});
  const Answer form = admin.Get("?m=admin_user&action=edit&name=BOB");
  EXPECT_TRUE(form.Has("action='?m=admin_user&amp;action=update&amp;id=" + std::to_string(id)));
  EXPECT_TRUE(form.Has("value='1990-03-05'"));
  EXPECT_TRUE(form.Has("value='1' checked>男"));
  EXPECT_TRUE(form.Has("value=\"阅读\" checked>阅读"));
  EXPECT_TRUE(form.Has("value=\"数码\" checked>数码"));
  EXPECT_FALSE(form.Has("value=\"音乐\" checked"));
  // A stored value that is no longer offered is not chosen.
  EXPECT_FALSE(form.Has(" selected"));
  EXPECT_FALSE(form.Has(HashMd5(kTestPassword)));
  EXPECT_FALSE(form.Has("<script>x()"));

  for (const char* name : {"", "nobody", "'"}) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_user&action=edit&name=") + name).alert(),
              kBadParameter);
  }
}

TEST_F(MemberEdit, SavingStoresTheRecordAndKeepsTheSecretsUnlessRetyped) {
  const Answer saved = Save({{"d_truename", "鲍勃"},
                             {"d_birthday", "1990-3-5"},
                             {"d_qq", "12345"},
                             {"d_col3", "阅读"},
                             {"d_col3", "数码"}});
  EXPECT_TRUE(saved.Has("修改操作成功！"));
  EXPECT_TRUE(saved.Has("action=edit&amp;name=bob"));
  DbRow bob = shop.MemberRow("bob");
  EXPECT_EQ(bob.Text("d_truename"), "鲍勃");
  EXPECT_EQ(bob.Text("d_password"), HashMd5(kTestPassword));
  EXPECT_EQ(bob.Text("d_answer"), HashMd5("cat"));
  EXPECT_EQ(bob.Date("d_birthday"), At("1990-03-05 00:00:00"));
  EXPECT_EQ(bob.Text("d_col1"), "北京");
  EXPECT_EQ(bob.Text("d_col3"), "阅读, 数码");
  EXPECT_EQ(bob.Text("d_col4"), "");

  Save({{"d_password", "口令口"}, {"d_answer", "dog"}, {"d_sex", "0"}});
  bob = shop.MemberRow("bob");
  EXPECT_EQ(bob.Text("d_password"), HashMd5("口令口"));
  EXPECT_EQ(bob.Text("d_answer"), HashMd5("dog"));
  EXPECT_TRUE(bob.IsNull("d_birthday"));
  EXPECT_FALSE(bob.Flag("d_sex"));
  EXPECT_TRUE(admin.Get("?m=admin_user&action=edit&name=bob").Has("value='0' checked>女"));
}

TEST_F(MemberEdit, TheFirstFailedCheckRefusesAndNothingIsStored) {
  shop.AddMember("alice", {{"d_email", "alice@example.com"}});
  shop.db().Execute("update Kestrune_UserSub set d_requireflag = 1 where d_order = 1");
  shop.SetConfig({{"d_requirefield", "d_email|d_tel"}, {"d_mailonlyflag", 1}});
  const struct {
    UrlParameters changes;
    const char* message;
  } cases[] = {
      {{{"d_name", ""}}, "提示：名称不能为空！"},
      {{{"d_name", "ALICE"}}, "提示：ALICE已经被注册！"},
      {{{"d_name", "bo b"}}, "提示：名称不能使用特殊符号！"},
      {{{"d_name", "bo'bby"}}, "提示：名称不能使用特殊符号！"},
      {{{"d_password", "abcde"}}, "提示：密码最少6位,最多50位字符！"},
      {{{"d_password", std::string(51, 'a')}}, "提示：密码最少6位,最多50位字符！"},
      {{{"d_email", ""}}, "提示：Email不能为空！"},
      {{{"d_email", "alice@example.com"}}, "提示：alice@example.com已经被注册！"},
      {{{"d_email", "bob@"}}, "提示：bob@格式不对！"},
      {{{"d_tel", ""}}, "提示：电话不能为空！"},
      {{{"d_tel", "1"}, {"d_birthday", "1990-2-30"}}, kBadParameter},
      {{{"d_tel", "1"}, {"d_msn", "msn"}}, "提示：msn格式不对！"},
      {{{"d_tel", "1"}, {"d_qq", "12a"}}, "提示：qq格式不对！"},
      {{{"d_tel", "1"}, {"d_col1", ""}}, "提示：所在城市不能为空！"},
  };
  for (const auto& [changes, message] : cases) {
    EXPECT_EQ(Save(changes).alert(), message) << message;
  }
  EXPECT_EQ(Save({{"d_tel", "1"}}, 99).alert(), kBadParameter);
  EXPECT_EQ(admin.Post("?m=admin_user&action=update&id=x", {{"d_name", "bob"}}).alert(),
            kBadParameter);
  EXPECT_EQ(shop.MemberRow("bob").Text("d_email"), "member@example.com");
  EXPECT_EQ(shop.MemberRow("bob").Text("d_password"), HashMd5(kTestPassword));

  // Three characters of width two are wide enough; the same address may be one's own.
  EXPECT_TRUE(Save({{"d_tel", "1"}, {"d_password", "口令口"}}).Has("修改操作成功！"));
  shop.SetConfig({{"d_requirefield", ""}, {"d_mailonlyflag", 0}});
  EXPECT_TRUE(Save({{"d_email", "alice@example.com"}, {"d_col1", "x"}}).Has("修改操作成功！"));
}

TEST_F(MemberEdit, ARenamedMemberTakesAllTheirRowsAlong) {
  for (const SqlName table : kNamedTables) shop.db().Insert(table, {{"d_username", "bob"}});
  shop.db().Insert("Kestrune_Remit", {{"d_user", "bob"}});
  shop.db().Insert("Kestrune_Message", {{"d_username", "ghost"}});

  EXPECT_EQ(Save({{"d_name", "ghost"}}).alert(), "提示：ghost已经被注册！");
  // A change of letter case alone stays the same member.
  EXPECT_TRUE(Save({{"d_name", "Bob"}}).Has("修改操作成功！"));
  EXPECT_TRUE(Save({{"d_name", "鲍勃"}}).Has("action=edit&amp;name=%B1%AB%B2%AA"));

  EXPECT_EQ(shop.MemberRow("鲍勃").id(), id);
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_Remit where d_user = ?", "鲍勃"), 1);
  for (const SqlName table : kNamedTables) {
    EXPECT_EQ(shop.db().Int("select count(*) from ? where d_username = ?", table, "鲍勃"), 1);
  }
  const Answer again = visitor.Post(
      "?t=register3",
      {{"d_name", "bob"}, {"d_password", "pass123"}, {"d_confirmpassword", "pass123"}});
  EXPECT_NE(again.alert(), "提示：bob已经被注册！");
}

}  // namespace
}  // namespace kestrune
