/*
 * Tests the work on stored data that goes on behind the pages: birthday points, money bookings,
 * order numbers, member levels and article views. Threads, restarts and a movable clock put
 * pressure on it, and the ledgers and counters are then read back. Work that needs a transaction
 * goes through Change, while the birthday award is set off by visiting a page.
 */
#include <cstdint>
#include <limits>
#include <set>

#include "core/counters.h"
#include "core/ledger.h"
#include "core/level_upgrade.h"
#include "core/orders.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

class DataJobs : public ShopTest {
 protected:
  // Work that throws never reaches Commit, so its changes are undone. The ledger test relies on
  // this.
  void Change(const std::function<void(RequestContext&)>& work) {
    shop.Run([&](RequestContext& ctx) {
      Transaction tx(ctx.db());
      work(ctx);
      tx.Commit();
    });
  }
};

TEST_F(DataJobs, BirthdayPointsAreGivenOnceADayWhateverHappens) {
  shop.SetConfig({{"d_wbflag", 1}, {"d_birthdaywbflag", 1}, {"d_birthdaywb", 30}});
  const DateTime birthday = At("1990-03-15");
  shop.AddMember("bob", {{"d_birthday", birthday}, {"d_wbbalance", 5}});
  shop.AddMember("locked", {{"d_birthday", birthday}, {"d_lockflag", 1}});
  shop.AddMember("waiting", {{"d_birthday", birthday}, {"d_checkflag", 0}});
  shop.AddMember("tomorrow", {{"d_birthday", At("1985-03-16")}});
  const SqlText ledger = Sql("select d_username || d_balance from Kestrune_WBLog order by d_id");

  // Eight visits at once, a restart and one more visit must add up to a single award, 5 + 30 = 35.
  // Locked and unchecked members get nothing.
  InParallel(8, [&] { visitor.Get("/"); });
  shop.Restart();
  shop.Visitor().Get("/");
  EXPECT_THAT(shop.Column(ledger), ElementsAre("bob35"));
  EXPECT_EQ(shop.MemberRow("bob").Int("d_wbbalance"), 35);

  shop.clock.Advance(86400);
  shop.Visitor().Get("/");
  EXPECT_THAT(shop.Column(ledger), ElementsAre("bob35", "tomorrow30"));
}

TEST_F(DataJobs, AFailingBirthdayAwardIsReportedOnceAndNoPageFails) {
  // Bob's 5 points on top of the largest 64-bit number overflow, which makes the award fail.
  shop.SetConfig({{"d_wbflag", 1},
                  {"d_birthdaywbflag", 1},
                  {"d_birthdaywb", std::numeric_limits<std::int64_t>::max()}});
  shop.AddMember("bob", {{"d_birthday", At("1990-03-15")}, {"d_wbbalance", 5}});
  testing::internal::CaptureStderr();
  for (int page = 0; page < 2; ++page) EXPECT_EQ(visitor.Get("/").alert(), "");
  // The second page neither tries again nor repeats the message; the award is taken up after the
  // restart below.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kestrune: birthday points of 2024-03-15 not given: number out of range\n");
  EXPECT_EQ(shop.Count("Kestrune_WBLog"), 0);

  // Mended and started again, the shop gives them, but not to who had them at registration.
  shop.SetConfig({{"d_birthdaywb", 7}});
  visitor.Post("?t=register3", {{"d_name", "amy"},
                                {"d_password", "amysecret"},
                                {"d_confirmpassword", "amysecret"},
                                {"d_email", "amy@example.com"},
                                {"d_birthday", "1990-3-15"}});
  shop.Restart();
  shop.Visitor().Get("/");
  // Amy got her 7 on registering on her birthday, so the restart adds points for Bob alone, 5 + 7
  // = 12.
  EXPECT_THAT(shop.Column(Sql("select d_username || d_balance from Kestrune_WBLog order by d_id")),
              ElementsAre("amy7", "bob12"));
}

TEST_F(DataJobs, ABalanceAndItsLedgerNeverPart) {
  shop.AddMember("Bob");
  // The member was added as Bob, so names must match without regard to case.
  const MoneyEntry entry = {.member = "bob", .type = MoneyEntryType::kDeposit, .add = Yuan("0.1")};
  InParallel(10, [&] { Change([&](RequestContext& ctx) { BookMoney(ctx, entry); }); });
  EXPECT_EQ(shop.Balance("bob"), Yuan(1));
  // Ten different balances mean that no two bookings started from the same figure.
  EXPECT_EQ(shop.db().Int("select count(distinct d_balance) from Kestrune_Account"), 10);

  // Booking outside a transaction is refused, because the balance and its ledger entry must change
  // together.
  EXPECT_THROW(shop.Run([&](RequestContext& ctx) { BookMoney(ctx, entry); }), std::logic_error);
  shop.db().Execute("drop table Kestrune_Account");
  EXPECT_THROW(Change([&](RequestContext& ctx) { BookMoney(ctx, entry); }), DbError);
  EXPECT_EQ(shop.Balance("bob"), Yuan(1));
}

TEST_F(DataJobs, SimultaneousOrdersGetDifferentNumbersThatOnlyGrow) {
  std::set<std::string> numbers;  // guarded by the transaction
  const auto draw = [&] {
    Change([&](RequestContext& ctx) { numbers.insert(MakeOrderNumber(ctx).number); });
  };
  InParallel(8, draw);
  // Eight draws within one second count on from 000 to 007. With the clock an hour back the next
  // is still 008.
  shop.clock.Advance(-3600);
  draw();
  EXPECT_EQ(numbers.size(), 9u);
  EXPECT_EQ(*numbers.begin(), "20240315103000");
  EXPECT_EQ(*numbers.rbegin(), "20240315103008");
}

TEST_F(DataJobs, MembersMoveUpToAutomaticLevelsOnly) {
  const auto level = [&](int threshold, bool automatic) {
    return shop.db().Insert("Kestrune_UserLevel",
                            {{"d_moneyneeded", Yuan(threshold)}, {"d_isupgradeflag", automatic}});
  };
  const std::int64_t silver = level(500, true);
  const std::int64_t gold = level(1100, true);
  level(700, false);
  // In mode 3 the 30000 points at 100:1 add 300 to the 800 spent and reach gold's 1100 exactly. At
  // 101:1 they add about 297 and fall short. A rate of 0:1 leaves the level alone, a member
  // already at gold is not moved down, and the level at 700 is skipped as not automatic.
  const std::tuple<int, const char*, std::int64_t, std::int64_t> cases[] = {
      {0, "100:1", 2, 2},    {1, "100:1", 2, silver}, {1, "100:1", gold, gold},
      {2, "100:1", 2, gold}, {3, "100:1", 2, gold},   {3, "101:1", 2, silver},
      {3, "0:1", 2, 2}};
  shop.AddMember("bob", {{"d_rmbused", Yuan(800)}, {"d_wb", 30000}});
  for (const auto& [mode, rate, before, after] : cases) {
    shop.SetConfig({{"d_upgradeflag", mode}, {"d_wbtormbrate", rate}});
    shop.db().Execute("update Kestrune_User set d_level = ?", before);
    Change([](RequestContext& ctx) { UpgradeMemberLevel(ctx, "bob"); });
    EXPECT_EQ(shop.MemberRow("bob").Int("d_level"), after) << mode << " " << rate;
  }
}

TEST_F(DataJobs, NoViewIsLostAndPeriodsRestart) {
  shop.SetConfig({{"d_hotclick", 21}});
  const std::int64_t id = shop.AddArticle("a");
  const auto view = [&] { shop.Run([&](RequestContext& ctx) { CountArticleHit(ctx, id); }); };
  const auto counters = [&] {
    return shop.db().Scalar(
        "select d_clicktimes || ' ' || d_dayclicktimes || ' ' || d_weekclicktimes || ' ' ||"
        " d_monthclicktimes || ' ' || d_hotflag from Kestrune_Article");
  };
  InParallel(20, view);
  EXPECT_EQ(counters(), "20 20 20 20 0");
  // The 21st view meets d_hotclick and sets the flag. March 31 is a Sunday and starts a new week,
  // so on Monday, April 1, the week counts 2 while day and month start over.
  const std::pair<const char*, const char*> later[] = {
      {"2024-03-16", "21 1 21 21 1"}, {"2024-03-31", "22 1 1 22 1"}, {"2024-04-01", "23 1 2 1 1"}};
  for (const auto& [day, expected] : later) {
    shop.clock.Set(At(day));
    view();
    EXPECT_EQ(counters(), expected);
  }
}

}  // namespace
}  // namespace kestrune
