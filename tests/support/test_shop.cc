/*
 * Sets up a complete shop in a scratch folder and gives tests ways to use it and to change its
 * data. The constructor writes the settings from the starter folder's, and Restart opens the host
 * on them together with a database handle of the test's own. Browsers go through the host, while
 * the Add and Set helpers write to the database directly. Since such writes bypass the shop's
 * code, those that change the configuration or a template clear the caches afterwards. RunAs lets
 * a test run its own code inside a request.
 */
#include "support/test_shop.h"

#include <latch>
#include <thread>

#include "app/kestrune.h"
#include "app/shop.h"
#include "core/card_cipher.h"
#include "core/config.h"
#include "core/md5.h"
#include "core/schema.h"
#include "platform/files.h"
#include "platform/text.h"
#include "templating/caches.h"

namespace kestrune {

DateTime At(std::string_view text) { return DateTime::Parse(text).value(); }

Money Yuan(const char* text) { return Money::Parse(text).value(); }

void InParallel(int count, const std::function<void()>& work) {
  // The latch holds the threads back until the last has started, so that their work really
  // overlaps. The jthreads join when the vector is destroyed, which is before the latch goes, so
  // all work is done on return. An exception that leaves `work` ends the program.
  std::latch start(count);
  std::vector<std::jthread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      work();
    });
  }
}

std::optional<std::string> RecordingMailer::Send(const Mail& mail) {
  const std::lock_guard lock(mutex_);
  // A refused mail is not recorded. The lock is needed because a shop may send from several
  // threads.
  if (!refusal) sent.push_back(mail);
  return refusal;
}

TestShop::TestShop(TestShopOptions options) : options_(std::move(options)) {
  std::string settings = ReadFile(FindStarterFolder() + "/" + kSettingsFileName).value();
  // New lines go directly below their section's heading, so that they belong to it.
  settings = ReplaceAll(settings, "[server]\n", "[server]\n" + options_.server_settings + "\n");
  settings = ReplaceAll(settings, "[mail]\n", "[mail]\nrelay = '" + options_.mail_relay + "'\n");
  if (TestPostgres()) {
    settings = ReplaceAll(settings, "DbType = \"0\"\ndbpath = \"data/kestrune.db\"\n",
                          database_.Properties());
  }
  // These come last, so they can open sections of their own.
  folder_.Write(kSettingsFileName, settings + options_.more_settings);
  Restart();
  // The PostgreSQL run would prove nothing if the replacement above had missed.
  EXPECT_EQ(db().address().engine == DbEngine::kPostgres, TestPostgres().has_value());
}

TestShop::~TestShop() = default;

// Opens the shop again on the same folder, so files and data survive while everything the host
// held in memory is lost. A Browser keeps a reference to its host, so those made earlier must not
// be used afterwards.
void TestShop::Restart() {
  // The handle comes from the host's databases, so it goes first. The old host is gone before the
  // new one opens the same folder.
  db_.reset();
  host_.reset();
  host_ = OpenShop({folder_.path(), "127.0.0.1:8080", options_.with_sample, kTestPassword},
                   {clock, options_.random ? *options_.random : random_,
                    options_.mailer ? *options_.mailer : mailer,
                    options_.http ? *options_.http : *http_})
              .host;
  const Server& server = host_->server();
  // Worked out from the first page's settings, so that the test looks into the same database as
  // the shop.
  const DbAddress address = LocateDatabase(PropertiesOf(server.settings.pages[0]), server.files);
  db_ = std::make_unique<Database>(server.databases.For(address), ShopSchema());
}

// Until the next Restart there is neither a host nor a database handle, so browsers and the Add
// helpers cannot be used.
void TestShop::Close() {
  db_.reset();
  host_.reset();
}

Browser TestShop::Visitor() { return {*host_, "index.asp"}; }

// Writes the name into the session instead of going through the login form. The session's cookie
// comes back with the answer, so the browser's later requests are that administrator's.
Browser TestShop::Admin(const std::string& name) {
  Browser browser(*host_, "admin.asp");
  RunAs(browser, "?", [&](RequestContext& ctx) { ctx.session.Set(ctx.Key(kAdminNameKey), name); });
  return browser;
}

Browser TestShop::Member(const std::string& name) {
  // The member must exist already, or value() throws. The session gets the level and contact
  // details as they are in the row now.
  const DbRow member = MemberRow(name);
  Browser browser = Visitor();
  RunAs(browser, "?", [&](RequestContext& ctx) {
    ctx.session.Set(ctx.Key(kMemberNameKey), name);
    ctx.session.Set(ctx.Key(kMemberLevelKey), member.Text("d_level"));
    ctx.session.Set(ctx.Key(kMemberEmailKey), member.Text("d_email"));
    ctx.session.Set(ctx.Key(kMemberTelKey), member.Text("d_tel"));
  });
  return browser;
}

Answer TestShop::Run(const std::function<void(RequestContext&)>& work, std::string_view query) {
  Browser browser = Visitor();
  return RunAs(browser, query, work);
}

Answer TestShop::RunAs(Browser& browser, std::string_view query,
                       const std::function<void(RequestContext&)>& work) {
  // Uses the browser's cookies and takes the answer's back, as Get does, but `work` runs in place
  // of the page. The configuration is loaded before it, so `work` can rely on it.
  return browser.Receive(host_->Run(host_->server().settings.pages[0], browser.Prepare(query),
                                    [&](const HostPage& page, const ScriptingContext& host) {
                                      RequestContext ctx(host, PropertiesOf(page));
                                      LoadAdminConfig(ctx);
                                      work(ctx);
                                    }));
}

void TestShop::ClearCaches() { Run(ClearAllCaches); }

void TestShop::SetConfig(const Fields& fields) {
  // The condition holds for every row, so the whole table is updated.
  db().UpdateWhere(ShopSchema().Table("Kestrune_Config"), fields, Sql("1 = 1"));
  ClearCaches();
}

void TestShop::SetPage(const std::string& name, const std::string& type, const std::string& text) {
  // Removes the name from every template, not just from template 1, where the new page goes.
  db().Execute("delete from Kestrune_TemplatePage where d_name = ?", name);
  db().Insert("Kestrune_TemplatePage",
              {{"d_templateid", 1}, {"d_name", name}, {"d_type", type}, {"d_content", text}});
  ClearCaches();
}

std::string TestShop::AddMember(const std::string& name, const Fields& fields) {
  Insert("Kestrune_User",
         {{"d_name", name},
          {"d_password", HashMd5(kTestPassword)},
          {"d_email", "member@example.com"},
          {"d_level", 2},
          {"d_checkflag", 1},
          {"d_addtime", clock.Now()}},
         fields);
  return name;
}

std::int64_t TestShop::AddProductClass(const std::string& name, std::int64_t parent) {
  return AddClass("Kestrune_ProductClass", name, parent);
}

std::int64_t TestShop::AddArticleClass(const std::string& name, std::int64_t parent) {
  return AddClass("Kestrune_ArticleClass", name, parent);
}

std::int64_t TestShop::AddProduct(const std::string& name, Money price, const Fields& fields) {
  return Insert("Kestrune_Product",
                {{"d_name", name},
                 {"d_webprice", price},
                 {"d_propertyflag", 1},
                 {"d_entityflag", 1},
                 {"d_displayflag", 1},
                 {"d_checkflag", 1},
                 {"d_stock", 100},
                 {"d_addtime", clock.Now()}},
                fields);
}

std::int64_t TestShop::AddArticle(const std::string& title, const Fields& fields) {
  return Insert("Kestrune_Article",
                {{"d_title", title}, {"d_checked", 1}, {"d_addtime", clock.Now()}}, fields);
}

DbRow TestShop::MemberRow(const std::string& name) {
  return db().First("select * from Kestrune_User where d_name = ?", name).value();
}

std::string TestShop::SealCard(std::string_view line) {
  // The key is read at each call, so a card sealed after SetConfig has changed it uses the new
  // one.
  return CardCipher(ReadConfig(db()).Text("d_productkey")).Seal(line);
}

std::vector<std::string> TestShop::Column(const SqlText& sql) {
  std::vector<std::string> texts;
  for (const DbRow& row : db().Query(sql)) texts.push_back(row.values().front().ToText());
  return texts;
}

// Written apart from the console's class tree, so that its tests do not rest on the code they test.
std::int64_t TestShop::AddClass(SqlName table, const std::string& name, std::int64_t parent) {
  const std::optional<DbRow> above = db().Find(table, parent);
  const std::string path = above ? above->Text("d_path") : "";
  // Classes are numbered in the order of the tree, each followed by everything below it, and
  // d_child counts all of those. With A at 1, without children, and B at 2, a class under A gets 1
  // + 0 + 1 = 2 and B moves to 3. A parent that is not found makes a root, placed after all
  // others.
  const std::int64_t position =
      above ? above->Int("d_order") + above->Int("d_child") + 1 : Count(table) + 1;
  db().Execute("update ? set d_order = d_order + 1 where d_order >= ?", table, position);
  // Matches the parent and all above it, whose paths begin the parent's path. The closing comma
  // keeps "1," from matching "12,". For a root the path is empty and no stored path matches.
  db().Execute("update ? set d_child = d_child + 1 where ? like d_path || '%'", table, path);
  const std::int64_t id =
      db().Insert(table, {{"d_name", name}, {"d_pid", parent}, {"d_order", position}});
  // The path ends in the class's own id, which is known only after the insert. A child with id 3
  // under "1," gets "1,3,".
  db().Update(table, id,
              {{"d_path", path + std::to_string(id) + ","},
               {"d_rootid", above ? above->Int("d_rootid") : id},
               {"d_level", above ? above->Int("d_level") + 1 : 0}});
  return id;
}

std::int64_t TestShop::Insert(SqlName table, Fields defaults, const Fields& fields) {
  for (const auto& field : fields) {
    // A given field takes the place of its default, so no column is named twice: {"d_stock", 0}
    // removes the 100 of AddProduct. If a name is given twice, the last one counts.
    std::erase_if(defaults, [&](const auto& preset) { return preset.first == field.first; });
    defaults.push_back(field);
  }
  return db().Insert(table, defaults);
}

}  // namespace kestrune
