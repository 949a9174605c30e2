// What holds for every console module. A module joins these tests by being registered.

#include <set>

#include "app/routes.h"
#include "core/md5.h"
#include "core/schema.h"
#include "platform/text.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr char kToLogin[] = "?m=admin_login";
constexpr char kNoRight[] = "?m=admin_error&errnum=1";

// Takes the modules from the program's own registry and the tables from its schema, so new ones
// are covered without a change here. The tests switch the admin's rights through Grant and compare
// what the same browser then gets.
class ConsoleModules : public ShopTest {
 protected:
  ConsoleModules() : ShopTest({.with_sample = true}) {}

  static std::string UrlOf(const AdminModule& module) { return "?m=" + std::string(module.m); }

  // The pages that have a right, with it.
  static std::vector<std::pair<std::string, std::string>> GuardedPages() {
    std::vector<std::pair<std::string, std::string>> pages;
    for (const AdminModule& module : AdminModules()) {
      // Modules whose right has another form are left out here, as there is no code to grant or
      // withhold.
      if (module.right.starts_with("XT_")) pages.emplace_back(UrlOf(module), module.right);
    }
    // The database module asks for a different right for each job, so every job counts as a page:
    // Backup goes with XT_Manage_Backup.
    for (const std::string job : {"Backup", "Restore", "Compact", "SpaceSize"}) {
      pages.emplace_back("?m=admin_database&action=" + job, "XT_Manage_" + job);
    }
    return pages;
  }

  static void ExpectTurnedAway(Browser& browser, const std::string& page, const char* to) {
    // Names row 1 in the fields that the modules read, so an action that ran before the check
    // would find something to change.
    const UrlParameters form = {{"id", 1}, {"selectdel", 1}, {"checkid", 1}, {"save", 1}};
    for (const char* action : {"", "&action=save", "&action=del"}) {
      const Answer answer = browser.Post(page + action, form);
      EXPECT_EQ(answer.status, 302) << page << action;
      EXPECT_EQ(answer.redirect(), to) << page << action;
      // A redirect with the page in its body would still give the content away.
      EXPECT_FALSE(answer.Has("<table")) << page << action;
      // Such a page already names its action, and a second one must not be appended, so it is
      // tried once as it stands.
      if (Contains(page, "action=")) break;
    }
  }

  // Replaces all grants by the admin's rights that meet the condition. The admin does not log in
  // again afterwards, so the tests also rely on rights being read anew for each request.
  void Grant(const SqlText& which) {
    shop.db().Execute("delete from Kestrune_ManagerFunction");
    shop.db().Execute(
        "insert into Kestrune_ManagerFunction (d_adminname, d_functioncode)"
        " select 'admin', d_code from Kestrune_Function where ?",
        which);
  }

  // Every row but the grants, which these tests change themselves.
  std::multiset<std::string> AllRows() {
    // A multiset ignores the order in which rows are returned but still notices when one of two
    // equal rows is gone.
    std::multiset<std::string> rows;
    for (const DbTable& table : ShopSchema().tables) {
      if (table.name() == "Kestrune_ManagerFunction") continue;
      for (const DbRow& row :
           shop.db().connection().Run("select * from " + table.name(), {}).rows) {
        std::string text = table.name();
        for (const Value& value : row.values()) text += "|" + value.ToText();
        rows.insert(text);
      }
    }
    return rows;
  }
};

TEST_F(ConsoleModules, WithoutLoginOrRightTheyRedirectAndChangeNothing) {
  const auto before = AllRows();
  Browser stranger(shop.host(), "admin.asp");
  for (const AdminModule& module : AdminModules()) {
    // These two are where the redirects lead, so they have to open without a login.
    if (module.m == "admin_login" || module.m == "admin_error") continue;
    ExpectTurnedAway(stranger, UrlOf(module), kToLogin);
  }
  for (const auto& [page, right] : GuardedPages()) {
    // Grants everything except the one right needed, so a page that checked a wrong code would
    // open and fail the test.
    Grant(Sql("d_code <> ?", right));
    ExpectTurnedAway(admin, page, kNoRight);
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole database.
  EXPECT_TRUE(AllRows() == before);
}

TEST_F(ConsoleModules, EachOpensWithItsOwnRightAlone) {
  for (const auto& [page, right] : GuardedPages()) {
    // The counterpart of the test above: this right alone is enough.
    Grant(Sql("d_code = ?", right));
    EXPECT_EQ(admin.Get(page).status, 200) << page;
  }
}

TEST_F(ConsoleModules, TheMenuLeadsToEveryModuleThatStandsAlone) {
  // Modules that the menu need not link to. One that is added without a menu entry has to be
  // listed here.
  const std::set<std::string_view> opened_by_others = {
      "admin_index",       "admin_menu",          "admin_error",         "uploadfile",
      "admin_selectclass", "admin_selectproduct", "admin_productvirtual"};
  const Answer menu = admin.Get("?m=admin_menu");
  for (const AdminModule& module : AdminModules()) {
    if (opened_by_others.contains(module.m)) continue;
    // The character after the name matters: without it, a link to admin_templatepage would pass
    // for admin_template.
    EXPECT_TRUE(menu.Has(UrlOf(module) + "'") || menu.Has(UrlOf(module) + "&")) << module.m;
  }
}

TEST_F(ConsoleModules, NoneShowsAStoredSecretOrEchoesMarkup) {
  const std::string secret = "top-secret-value";
  // Puts one recognisable value into the secret columns, so a single search finds a leak from any
  // of them.
  shop.SetConfig({{"d_mailpassword", secret}, {"d_productkey", secret}});
  shop.db().Execute("update Kestrune_PayOnline set d_encryptcode = ?", secret);
  shop.AddMember("bob");
  shop.db().Execute("update Kestrune_User set d_password = ?, d_answer = ?", secret, secret);

  // Sends markup in every listed parameter at once, whether or not the module reads it.
  UrlParameters hostile;
  for (const char* name : {"page", "flag", "id", "username", "d_name", "field", "qtitle", "sp_name",
                           "sp_type", "qtemplateid", "classname", "errnum"}) {
    hostile.emplace_back(name, kHostileText);
  }
  for (const AdminModule& module : AdminModules()) {
    for (const std::string& query : std::vector<std::string>{
             "", "&flag=1", "&flag=2", "&flag=3", "&action=add", "&action=edit&id=1",
             "&action=modi&id=1", "&" + EncodeQuery(hostile)}) {
      const Answer answer = admin.Get(UrlOf(module) + query);
      // Redirects are fine here; an error status is not.
      EXPECT_LT(answer.status, 400) << module.m << query;
      for (const std::string& text : {secret, HashMd5(kTestPassword), std::string("<script>x()")}) {
        EXPECT_FALSE(answer.Has(text)) << module.m << query << " shows " << text;
      }
    }
  }
}

}  // namespace
}  // namespace kestrune
