// A whole shop in process, on the engine under test. Tests drive it through requests and look at
// the answers and the rows.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/request_context.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/mailer.h"
#include "platform/random.h"
#include "support/browser.h"
#include "support/scratch.h"

namespace kestrune {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The password of "admin" and of every member that AddMember makes.
inline constexpr char kTestPassword[] = "secret123";

// Text that breaks out of content, attributes and scripts alike unless it is encoded.
inline constexpr char kHostileText[] = "'\"><script>x()</script>";

DateTime At(std::string_view text);  // At("2024-03-15 10:30")
Money Yuan(const char* text);        // Yuan("12.5")
inline Money Yuan(int yuan) { return Yuan(std::int64_t{yuan}); }

// Runs `work` on that many threads at once.
void InParallel(int count, const std::function<void()>& work);

inline void PrintTo(Money money, std::ostream* out) { *out << money.ToString(); }
inline void PrintTo(DateTime moment, std::ostream* out) { *out << moment.ToString(); }
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.ToText(); }

// Stands still at Friday 2024-03-15 10:30:00 until it is set.
class TestClock : public Clock {
 public:
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(std::int64_t seconds) { now_ = Now().PlusSeconds(seconds); }

 private:
  std::atomic<DateTime> now_ = At("2024-03-15 10:30:00");
};

class RecordingMailer : public Mailer {
 public:
  std::optional<std::string> Send(const Mail& mail) override;

  std::vector<Mail> sent;
  std::optional<std::string> refusal;  // when set, every mail fails with it

 private:
  std::mutex mutex_;
};

struct TestShopOptions {
  bool with_sample = false;
  std::string server_settings;  // lines for the [server] section
  std::string more_settings;    // further sections
  Mailer* mailer = nullptr;     // in place of the recording one
  Random* random = nullptr;     // in place of real randomness
  HttpClient* http = nullptr;   // in place of real fetches
  std::string mail_relay;
  std::string parent_folder;  // where the shop's folder goes, when not the usual place
};

class TestShop {
 public:
  explicit TestShop(TestShopOptions options = {});
  ~TestShop();

  // Stops and starts the shop: sessions and caches are gone, and so are all earlier Browsers.
  void Restart();

  // Lets go of the shop's database until Restart, so that another process has it to itself.
  void Close();

  Browser Visitor();
  Browser Admin(const std::string& name = "admin");  // logged in, at admin.asp
  Browser Member(const std::string& name);           // logged in

  // The test's own connection; not for use inside InParallel.
  Database& db() { return *db_; }
  WebHost& host() { return *host_; }
  const ScratchFolder& folder() const { return folder_; }
  const ScratchDatabase& database() const { return database_; }

  // Runs `work` inside a request that has the configuration loaded. A Refusal passes through.
  Answer Run(const std::function<void(RequestContext&)>& work, std::string_view query = "?");

  // These empty the storefront's caches, which rows written through db() do not.
  void ClearCaches();
  void SetConfig(const Fields& fields);
  void SetPage(const std::string& name, const std::string& type, const std::string& text);

  // Rows with working defaults, changed by `fields`. They return the d_id, or the member's name.
  std::string AddMember(const std::string& name, const Fields& fields = {});  // approved
  std::int64_t AddProductClass(const std::string& name, std::int64_t parent = 0);
  std::int64_t AddArticleClass(const std::string& name, std::int64_t parent = 0);
  std::int64_t AddProduct(const std::string& name, Money price,
                          const Fields& fields = {});                            // on sale
  std::int64_t AddArticle(const std::string& title, const Fields& fields = {});  // approved

  DbRow Row(SqlName table, std::int64_t id) { return db().Find(table, id).value(); }
  DbRow MemberRow(const std::string& name);
  Money Balance(const std::string& name) { return MemberRow(name).Amount("d_rmbbalance"); }
  std::int64_t Count(SqlName table) { return db().Int("select count(*) from ?", table); }

  // The first column of the query's rows, as texts.
  std::vector<std::string> Column(const SqlText& sql);

  // A card line as the shop stores it, under the card key that it has now.
  std::string SealCard(std::string_view line);

  TestClock clock;
  RecordingMailer mailer;

 private:
  Answer RunAs(Browser& browser, std::string_view query,
               const std::function<void(RequestContext&)>& work);
  std::int64_t AddClass(SqlName table, const std::string& name, std::int64_t parent);
  std::int64_t Insert(SqlName table, Fields defaults, const Fields& fields);

  const TestShopOptions options_;
  ScratchFolder folder_{options_.parent_folder};
  ScratchDatabase database_;
  SecureRandom random_;
  std::unique_ptr<HttpClient> http_ = MakeCurlHttpClient();
  std::unique_ptr<WebHost> host_;
  std::unique_ptr<Database> db_;
};

class ShopTest : public ::testing::Test {
 protected:
  explicit ShopTest(TestShopOptions options = {}) : shop(std::move(options)) {}

  TestShop shop;
  Browser visitor = shop.Visitor();
  Browser admin = shop.Admin();
};

}  // namespace kestrune
