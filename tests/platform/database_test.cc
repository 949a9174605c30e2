#include "support/test_shop.h"

namespace kestrune {
namespace {

class DatabaseTest : public ShopTest {
 protected:
  Database& db = shop.db();
};

TEST_F(DatabaseTest, ValuesComeBackAsTheyWent) {
  const std::int64_t id =
      db.Insert("Kestrune_Product", {{"d_name", "'); drop table x; --中?"},
                                     {"d_webprice", Yuan("99999999999999.0001")},
                                     {"d_weight", 0.1},
                                     {"d_addtime", At("1999-12-31 23:59:59")}});
  const DbRow copy =
      shop.Row("Kestrune_Product", db.CopyRow("Kestrune_Product", id, {{"d_stock", 3}}));
  EXPECT_EQ(copy.Text("d_name"), "'); drop table x; --中?");
  EXPECT_EQ(copy.Amount("d_webprice"), Yuan("99999999999999.0001"));
  EXPECT_EQ(copy.Real("d_weight"), 0.1);
  EXPECT_EQ(copy.Date("d_addtime"), At("1999-12-31 23:59:59"));
  EXPECT_EQ(copy.Date("d_lastclicktime"), std::nullopt);
  EXPECT_EQ(copy.Int("d_stock"), 3);
  EXPECT_EQ(db.First("select sum(d_webprice) as total from Kestrune_Product")->Amount("total"),
            Yuan("199999999999998.0002"));
}

TEST_F(DatabaseTest, AValueOfTheWrongTypeIsNeverStored) {
  EXPECT_THROW(db.Insert("Kestrune_Product", {{"d_webprice", 5}}), std::logic_error);
  EXPECT_THROW(db.Insert("Kestrune_Product", {{"d_stock", "5-"}}), std::logic_error);
  EXPECT_THROW(db.Execute("update Kestrune_Config set d_listnum = ?", "5-"), DbError);
}

TEST_F(DatabaseTest, TextIgnoresCaseAndPatternsAreLiteral) {
  for (const char* name : {"Bob", "50%_!\\"}) shop.AddMember(name);
  const auto names = [&](const SqlText& condition) {
    return shop.Column(Sql("select d_name from Kestrune_User where ?", condition));
  };
  EXPECT_THAT(names(Sql("d_name = ?", "bOB")), ElementsAre("Bob"));
  EXPECT_THAT(names(Sql("d_name like ?", StartingWith("bO"))), ElementsAre("Bob"));
  EXPECT_THAT(names(Sql("d_name like ?", Containing("%_!\\"))), ElementsAre("50%_!\\"));
  EXPECT_THAT(names(Sql("d_name like ?", Containing("B_b"))), IsEmpty());
  EXPECT_THAT(names(Sql("d_id in ?", IdList{})), IsEmpty());
  EXPECT_THAT(names(Sql("d_id in ?", IdList(100000, 1))), ElementsAre("Bob"));
  EXPECT_THROW(shop.AddMember("BOB"), DbError);
}

TEST_F(DatabaseTest, KeysAreNeverReusedAndFollowTheFixedRows) {
  const std::int64_t first = db.Insert("Kestrune_UserLevel", {{"d_name", "a"}});
  db.Execute("delete from Kestrune_UserLevel where d_id = ?", first);
  EXPECT_GT(db.Insert("Kestrune_UserLevel", {{"d_name", "b"}}), first);
}

TEST_F(DatabaseTest, ATransactionRollsBackUnlessCommitted) {
  {
    Transaction tx(db);
    db.Insert("Kestrune_Help", {{"d_title", "lost"}});
    EXPECT_THROW(Transaction nested(db), std::logic_error);
    EXPECT_THROW(db.Release(), std::logic_error);
  }
  EXPECT_EQ(shop.Count("Kestrune_Help"), 0);
}

TEST_F(DatabaseTest, MoreWritersThanConnectionsAllGetTheirTurn) {
  InParallel(40, [&] {
    shop.Run([](RequestContext& ctx) {
      Transaction tx(ctx.db());
      const std::int64_t count = ctx.db().Int("select d_ordersn from Kestrune_Config");
      ctx.db().Execute("update Kestrune_Config set d_ordersn = ?", count + 1);
      tx.Commit();
    });
  });
  EXPECT_EQ(db.Int("select d_ordersn from Kestrune_Config"), 40);
}

TEST_F(DatabaseTest, TheStatementCacheStartsAfreshWhenFull) {
  for (std::int64_t id = 0; id < 600; ++id) {
    ASSERT_EQ(db.Int("select count(*) from Kestrune_PayOnline where d_id in ?", IdList(101, id)),
              id >= 1 && id <= 10);
  }
}

TEST_F(DatabaseTest, RequestsFailWhileTheServerIsAwayAndRecoverByThemselves) {
  if (!TestPostgres()) GTEST_SKIP() << "a file does not go away";
  const auto server = ConnectToPostgres(*TestPostgres());
  const auto admit = [&](const std::string& allowed) {
    server->Run("alter database " + shop.database().name() + " allow_connections " + allowed, {});
    server->Run("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = ?",
                {shop.database().name()});
  };
  admit("true");  // a restart between two requests goes unnoticed
  EXPECT_EQ(admin.Get("?m=admin_friendlink").status, 200);
  admit("false");
  EXPECT_EQ(admin.Get("?m=admin_friendlink").status, 500);
  admit("true");
  EXPECT_EQ(admin.Get("?m=admin_friendlink").status, 200);
}

}  // namespace
}  // namespace kestrune
