#include <filesystem>

#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr char kGuardedPage[] = "?m=admin_friendlink";
constexpr char kSessionCookie[] = "KestruneSession";

bool IsLoggedIn(Browser& browser, const std::string& address = kGuardedPage) {
  return browser.Get(address).redirect() != "?m=admin_login";
}

Answer LogIn(Browser& browser) {
  return browser.Post("admin.asp?m=admin_login&action=check",
                      {{"usercode", "admin"}, {"password", kTestPassword}});
}

using WebHostTest = ShopTest;

TEST_F(WebHostTest, FieldsIgnoreCaseJoinAndPreferTheQuery) {
  const FieldList fields = FieldList::Parse("a=1&A=%D6%D0+x&b&c=%zz%");
  EXPECT_EQ(fields.Get("a"), "1, 中 x");
  EXPECT_TRUE(fields.Has("B"));
  EXPECT_EQ(fields.Get("c"), "%zz%");

  shop.SetPage("one", "none", "1");
  shop.SetPage("two", "none", "2");
  EXPECT_EQ(visitor.Post("?T=one", {{"t", "two"}}).text, "1");
  EXPECT_EQ(visitor.Post("/", {{"t", " TWO "}}).text, "2");
}

TEST_F(WebHostTest, BadInputGetsAClearAnswerAndWritesNothing) {
  for (const char* name : {"%D6", "%FF%FF", "a%00"}) {
    EXPECT_EQ(admin
                  .PostBody("?m=admin_friendlink&action=save", "application/x-www-form-urlencoded",
                            std::string("d_url=x&d_name=") + name)
                  .status,
              400);
  }
  EXPECT_EQ(shop.Count("Kestrune_Link"), 0);
  for (const char* path : {"/../x", "/admin/%2e%2e/%2e%2e/x", "/..%5cx", "/a%00"}) {
    EXPECT_EQ(visitor.Get(path).status, 400) << path;
  }
}

TEST_F(WebHostTest, AFailureShowsAPlainPage) {
  shop.db().Execute("drop table Kestrune_Link");
  const Answer answer = admin.Get(kGuardedPage);
  EXPECT_EQ(answer.status, 500);
  EXPECT_THAT(answer.text, Not(HasSubstr("Kestrune")));
}

TEST_F(WebHostTest, SettingsAndDatabasesAreNeverServed) {
  shop.folder().Write("data/note.txt", "x");
  shop.folder().Write("kestrune.toml~", "x");
  shop.folder().Write("backup/shop.jpg", std::string("SQLite format 3\0...", 19));
  shop.folder().Write("backup/shop.db-wal", "x");
  std::filesystem::create_symlink("kestrune.toml", shop.folder().path() + "/alias.txt");
  for (const char* path : {"/kestrune.toml", "/KESTRUNE.TOML", "/kestrune.toml~", "/alias.txt",
                           "/admin/..%5CData/note.txt", "/data/kestrune.db", "/backup/shop.jpg",
                           "/backup/shop.db-wal", "/admin", "/admin/"}) {
    EXPECT_EQ(visitor.Get(path).status, 404) << path;
  }
}

TEST_F(WebHostTest, StaticFilesHaveValidatorsAndUploadsCannotRun) {
  const Answer script = visitor.Get("/ADMIN/Admin.js");
  EXPECT_EQ(script.headers.Get("Content-Type"), "text/javascript; charset=utf-8");
  visitor.headers.Set("If-None-Match", script.headers.Get("ETag"));
  EXPECT_EQ(visitor.Get("/admin/admin.js").status, 304);

  for (const char* name : {"UploadFile/中.html", "UploadFile/a.js"}) shop.folder().Write(name, "x");
  EXPECT_EQ(visitor.Get("/uploadfile/%E4%B8%AD.html").headers.Get("Content-Security-Policy"),
            "sandbox");
  EXPECT_EQ(visitor.Get("/uploadfile/a.js").headers.Get("Content-Type"),
            "application/octet-stream");
}

TEST_F(WebHostTest, ARedirectDropsEarlierOutputAndCannotSplitHeaders) {
  const Answer answer = shop.Run([](RequestContext& ctx) {
    ctx.Write("early");
    ctx.response.Redirect("?t=中\r\nSet-Cookie: a=b");
  });
  EXPECT_EQ(answer.redirect(), "?t=%D6%D0%0D%0ASet-Cookie:%20a=b");
  EXPECT_EQ(answer.text, "");
}

TEST_F(WebHostTest, ASessionStartsAtLoginGetsANewIdAtTheNextAndTimesOut) {
  EXPECT_EQ(visitor.Get("/").headers.Get("Set-Cookie"), "");
  Browser before = admin;
  EXPECT_THAT(std::string(LogIn(admin).headers.Get("Set-Cookie")),
              HasSubstr("HttpOnly; SameSite=Lax"));
  EXPECT_FALSE(IsLoggedIn(before));

  for (int i = 0; i < 2; ++i) {
    shop.clock.Advance(29 * 60);
    EXPECT_TRUE(IsLoggedIn(admin));
  }
  shop.clock.Advance(31 * 60);
  EXPECT_FALSE(IsLoggedIn(admin));
}

// Stored HTML may name a console address as a picture: that must not act either.
TEST_F(WebHostTest, NeitherAForeignPageNorAnEmbeddedFetchCanActInTheVisitorsName) {
  const struct {
    const char* header;
    const char* value;
    bool trusted;
  } cases[] = {
      {"Sec-Fetch-Site", "cross-site", false},
      {"Sec-Fetch-Site", "same-site", false},
      {"Sec-Fetch-Site", "same-origin", true},
      {"Origin", "null", false},
      {"Origin", "http://127.0.0.1:8080", true},
      {"Referer", "http://127.0.0.1:8080.evil.example/", false},
      {"Sec-Fetch-Dest", "image", false},
      {"Sec-Fetch-Dest", "style", false},
      {"Sec-Fetch-Dest", "document", true},
      {"Sec-Fetch-Dest", "iframe", true},
  };
  for (const auto& [header, value, trusted] : cases) {
    Browser browser = admin;
    browser.headers.Set(header, value);
    EXPECT_EQ(IsLoggedIn(browser, "?m=admin_friendlink&ACTION=up&id=1"), trusted) << value;
    EXPECT_TRUE(IsLoggedIn(browser)) << value;
  }
  visitor.headers.Set("Sec-Fetch-Site", "cross-site");
  LogIn(visitor);
  EXPECT_EQ(visitor.Cookie(kSessionCookie), "");
}

TEST(WebHostSettings, SessionsAreBoundedAndSecureUnderHttps) {
  TestShop shop({.server_settings = "max_sessions = 2\npublic_address = 'https://shop.example'"});
  Browser oldest = shop.Admin();
  Browser busy = shop.Admin();
  Browser newest = shop.Visitor();
  EXPECT_THAT(std::string(LogIn(newest).headers.Get("Set-Cookie")), HasSubstr("; Secure"));
  EXPECT_FALSE(IsLoggedIn(oldest));
  EXPECT_TRUE(IsLoggedIn(busy));
}

TEST(WebHostSettings, PagesWithAnotherIdKeepTheirOwnLoginsCachesAndDatabase) {
  const ScratchDatabase other;
  const std::string properties = "ID = 'b'\n" + other.Properties();
  TestShop shop({.more_settings = "[[page]]\npath = 'b.asp'\nentry = 'ICommon'\n" + properties +
                                  "[[page]]\npath = 'badmin.asp'\nentry = 'ICommonAdmin'\n" +
                                  properties});
  shop.SetConfig({{"d_name", "第一家店"}});
  Browser browser = shop.Admin();
  EXPECT_TRUE(browser.Get("index.asp").Has("第一家店"));
  const Answer second = browser.Get("b.asp");
  EXPECT_EQ(second.status, 200);
  EXPECT_FALSE(second.Has("第一家店"));
  EXPECT_FALSE(IsLoggedIn(browser, "badmin.asp?m=admin_friendlink"));
}

}  // namespace
}  // namespace kestrune
