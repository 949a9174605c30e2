/*
 * Drives the friend link console over HTTP and reads the result back through a storefront page.
 * The fixture's template prints each visible link as its name and a semicolon, so one string shows
 * both which links are visible and their order. Save posts as the administrator and Shown fetches
 * as a visitor, so a change counts only once it reaches the public page.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class FriendLinks : public ShopTest {
 protected:
  FriendLinks() { shop.SetPage("links", "none", "<!--Begin:link()-->{link_name};<!--End:link-->"); }

  Answer Save(const std::string& name, const std::string& url = "http://a.example") {
    return admin.Post("?m=admin_friendlink&action=save", {{"d_name", name}, {"d_url", url}});
  }

  std::string Shown() { return visitor.Get("?t=links").text; }
};

TEST_F(FriendLinks, TheStorefrontFollowsEveryChangeAtOnce) {
  for (const char* name : {"甲", "乙", "丙"}) EXPECT_THAT(Save(name).text, HasSubstr("新增成功！"));
  EXPECT_EQ(Shown(), "甲;乙;丙;");

  // The position in the link is stale; the stored one counts.
  EXPECT_EQ(admin.Get("?m=admin_friendlink&action=UP&id=3&order=1").alert(), "操作成功！");
  EXPECT_EQ(Shown(), "甲;丙;乙;");

  admin.Post("?m=admin_friendlink&action=uncheck", {{"selectdel", 1}, {"selectdel", 2}});
  EXPECT_EQ(Shown(), "丙;");

  // Row 1 was hidden just before, so this also shows that saving an edit makes the link visible
  // again in its old place.
  admin.Post("?m=admin_friendlink&action=update&id=1", {{"d_name", "丁"}, {"d_url", "x"}});
  EXPECT_EQ(Shown(), "丁;丙;");

  EXPECT_EQ(admin.Post("?m=admin_friendlink&action=del", {{"selectdel", 3}}).redirect(),
            "?m=admin_friendlink");
  EXPECT_EQ(Shown(), "丁;");
}

TEST_F(FriendLinks, RefusalsChangeNothing) {
  // 49 letters and one Chinese character are only 50 characters, but the last counts double: 51 is
  // over the 50 that 25 Chinese characters take.
  const struct {
    const char* action;
    UrlParameters form;
    const char* message;
  } cases[] = {
      {"save", {{"d_name", " "}}, "提示：名称不允许为空！"},
      {"save", {{"d_name", std::string(49, 'a') + "字"}}, "提示：名称超过最大长度25个字！"},
      {"save", {{"d_name", "a"}}, "提示：链接地址不允许为空！"},
      {"save",
       {{"d_name", "a"}, {"d_url", "b"}, {"d_picflag", 1}},
       "提示：图片链接类型，图片地址不允许为空！"},
      {"update&id=9", {{"d_name", "a"}, {"d_url", "b"}}, kBadParameter},
      {"edit&id=99999999999999999999", {}, kBadParameter},
      {"del", {{"selectdel", "1) or (1=1"}}, "提示：您没有选择要删除的记录，请返回！"},
  };
  Save("kept");
  for (const auto& [action, form, message] : cases) {
    EXPECT_EQ(admin.Post(std::string("?m=admin_friendlink&action=") + action, form).alert(),
              message);
  }
  EXPECT_EQ(Shown(), "kept;");
}

TEST_F(FriendLinks, StoredTextsCannotRunInTheConsole) {
  // Browsers drop tabs and leading blanks from an address and ignore the case of its scheme, so
  // this would still run as script.
  Save(kHostileText, " Java\tScript:x()");
  for (const char* page : {"?m=admin_friendlink", "?m=admin_friendlink&action=edit&id=1"}) {
    const std::string text = admin.Get(page).text;
    EXPECT_THAT(text, HasSubstr("&lt;script&gt;x()"));
    EXPECT_THAT(text, Not(HasSubstr("<script>x()")));
    EXPECT_THAT(text, Not(HasSubstr("href='Java")));
  }
}

}  // namespace
}  // namespace kestrune
