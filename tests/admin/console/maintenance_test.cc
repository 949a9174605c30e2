/*
 * Tests the console's backup, restore, compact and size pages on a shop kept in a SQLite file, and
 * the refusal of these jobs when the shop is on a database server. Backup copies the live file to
 * a folder, Restore puts a copy back over it, and the checks read the live database, the
 * storefront or the files themselves. Paths are given relative to the shop's folder. Some tests
 * alter a copy with SqliteFile between the two steps to stand for old or damaged files.
 */
#include <filesystem>
#include <thread>

#include "core/card_cipher.h"
#include "core/config.h"
#include "core/schema.h"
#include "platform/files.h"
#include "platform/sqlite_file.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr char kLive[] = "data/kestrune.db";
constexpr char kCopy[] = "DataBackup/copy.gif";
constexpr char kBadPath[] = "提示：路径错误！";

class Maintenance : public ShopTest {
 protected:
  // Sets up a second page with its own database, data/other.db, which this shop's tools must
  // accept neither as source nor as target.
  Maintenance()
      : ShopTest({.more_settings = "[[page]]\npath = 'other.asp'\nentry = 'ICommon'\nID = 'other'\n"
                                   "DbType = '0'\ndbpath = 'data/other.db'\n"}) {}

  void SetUp() override {
    // A skip here keeps the test body from running. It could not be done in the constructor, as
    // GTEST_SKIP returns a value-less statement from a function.
    if (TestPostgres()) GTEST_SKIP() << "a database server has its own tools";
  }

  Answer Backup(const std::string& source = kLive, const std::string& folder = "DataBackup",
                const std::string& name = "copy.gif") {
    return admin.Post("?m=admin_database&action=backup&save=1",
                      {{"DBpath", source}, {"bkfolder", folder}, {"bkDBname", name}});
  }

  Answer Restore(const std::string& source = kCopy, const std::string& target = kLive) {
    return admin.Post("?m=admin_database&action=restore&save=1",
                      {{"DBpath", source}, {"backpath", target}});
  }

  Answer Compact(const std::string& path) {
    return admin.Post("?m=admin_database&action=compact&save=1", {{"dbpath", path}});
  }

  std::string PathOf(const std::string& name) { return shop.folder().path() + "/" + name; }
};

TEST_F(Maintenance, BackupAndRestoreAreWholeUnderWriteLoad) {
  // Each write is a transaction of two rows, so a torn copy shows as unequal counts.
  std::atomic<int> writes = 0;
  // Counts a pair after its commit, so writes can lag behind the rows by one for each writer, but
  // never runs ahead of what was committed.
  const auto write_pairs = [&](std::stop_token stop) {
    for (; !stop.stop_requested(); ++writes) {
      const Answer answer = shop.Run([](RequestContext& ctx) {
        Transaction tx(ctx.db());
        ctx.db().Insert("Kestrune_Link", {{"d_name", std::string(2000, 'x')}});
        ctx.db().Insert("Kestrune_LoginLog", {{"d_ip", "x"}});
        tx.Commit();
      });
      EXPECT_EQ(answer.status, 200);
    }
  };
  const auto await_writes = [&] {
    // Returns once ten more pairs have been counted, which proves that the writers still get
    // through after the step before.
    for (const int goal = writes + 10; writes < goal;) std::this_thread::yield();
  };
  {
    // At the end of this block each jthread asks its writer to stop and joins it. The counts below
    // are therefore taken when nothing writes any more.
    const std::jthread writers[] = {std::jthread(write_pairs), std::jthread(write_pairs)};
    await_writes();
    EXPECT_THAT(Backup().text, HasSubstr("备份数据库成功"));
    await_writes();
    EXPECT_THAT(Restore().text, HasSubstr("成功恢复数据！"));
    EXPECT_THAT(Compact(kLive).text, HasSubstr("已经压缩成功"));
    await_writes();
  }
  EXPECT_EQ(shop.Count("Kestrune_Link"), shop.Count("Kestrune_LoginLog"));

  // Puts back the same copy again, now without load, to look at what it holds.
  Restore();
  // Ten pairs were counted before the backup, so the copy has at least those. Two waits of ten
  // follow it, so at least 20 were counted later; asking for 10 leaves room for pairs committed
  // before the copy but counted after it.
  EXPECT_GE(shop.Count("Kestrune_Link"), 10);
  EXPECT_LE(shop.Count("Kestrune_Link"), writes - 10);
  EXPECT_EQ(shop.Count("Kestrune_Link"), shop.Count("Kestrune_LoginLog"));
}

TEST_F(Maintenance, TheStorefrontFollowsARestoreAndNeverServesTheBackup) {
  // Pages and settings both live in the database, so a restore has to bring back the old page text
  // together with the old name.
  shop.SetPage("probe", "none", "old {g_name}");
  Backup();
  shop.SetConfig({{"d_name", "甲"}});
  Backup();  // replaces the first
  shop.SetConfig({{"d_name", "乙"}});
  shop.SetPage("probe", "none", "new {g_name}");
  EXPECT_EQ(visitor.Get("?t=probe").text, "new 乙");

  // Case and the kind of slash do not matter in the path.
  Restore("databackup\\COPY.gif");
  EXPECT_EQ(visitor.Get("?t=probe").text, "old 甲");
  EXPECT_EQ(visitor.Get(kCopy).status, 404);
  // One file is left: the second backup took the place of the first, and no working file stays
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("DataBackup")), {}), 1);
}

TEST_F(Maintenance, ARestoredCopyOfAnOlderShopHasItsCardsSealedAtOnce) {
  const std::int64_t product = shop.AddProduct("点卡", Yuan(10), {{"d_entityflag", 0}});
  const std::string cards = "?m=admin_productvirtual&productid=" + std::to_string(product);
  // As a shop from before cards were sealed held them: as typed, without a card key.
  shop.SetConfig({{"d_productkey", ""}});
  // Written directly, since saving through the console would seal the card.
  shop.db().Insert("Kestrune_ProductVirtual", {{"d_productid", product}, {"d_memo", "旧卡 C3"}});
  Backup();
  Restore();
  // The restore itself made a new key and sealed the old card, with no restart in between.
  EXPECT_EQ(ReadConfig(shop.db()).Text("d_productkey").size(), 32u);
  EXPECT_TRUE(
      CardCipher::IsSealed(shop.Column(Sql("select d_memo from Kestrune_ProductVirtual")).at(0)));

  // A card added now is sealed under that key, which the next start keeps.
  admin.Post(cards + "&action=save", {{"d_memo", "新卡 D4"}});
  // Both cards must still be readable after the start, so the key has to come from the database
  // and not from memory.
  shop.Restart();
  const std::string list = shop.Admin().Get(cards).text;
  EXPECT_THAT(list, HasSubstr("<td>旧卡 C3</td>"));
  EXPECT_THAT(list, HasSubstr("<td>新卡 D4</td>"));
}

TEST_F(Maintenance, ACopyOfAnEarlierVersionIsRestoredAndBroughtUpToDate) {
  const std::int64_t product = shop.AddProduct("旧版商品", Yuan(10));
  Backup();
  // Sets back just the version mark. The restore has to raise it to the current one and keep the
  // product.
  SqliteFile(PathOf(kCopy))
      .Scalar("update KestruneState set d_value = '2' where d_name = 'schema_version'");
  EXPECT_THAT(Restore().text, HasSubstr("成功恢复数据！"));
  EXPECT_EQ(ReadState(shop.db(), kSchemaVersionState), kSchemaVersion);
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_Product where d_id = ?", product), 1);

  // A copy marked with a version above the program's own is refused.
  SqliteFile(PathOf(kCopy))
      .Scalar("update KestruneState set d_value = '99' where d_name = 'schema_version'");
  EXPECT_THAT(Restore().text, Not(HasSubstr("成功恢复数据！")));
}

TEST_F(Maintenance, OnlySoundShopDatabasesAreCopiedAndOnlyOverDatabases) {
  shop.folder().Write("notes.txt", "kept");
  for (const char* name : {"copy.gif", "old.db", "torn.db"}) Backup(kLive, "DataBackup", name);
  // Without a where clause this overwrites every state value, the version among them.
  SqliteFile(PathOf("DataBackup/old.db")).Scalar("update KestruneState set d_value = '0'");
  // Cut in half, the file still begins like a database, so a look at its start would not be enough
  // to refuse it.
  fs::resize_file(PathOf("DataBackup/torn.db"), fs::file_size(PathOf(kCopy)) / 2);
  // A sound SQLite file, but without the shop's tables.
  SqliteFile(shop.folder().Write("foreign.db", "")).Scalar("create table t (c)");
  shop.SetConfig({{"d_name", "kept"}});

  for (const char* source :
       {"notes.txt", "foreign.db", "DataBackup/old.db", "DataBackup/torn.db"}) {
    EXPECT_EQ(Backup(source).alert(), "提示：备份的文件并非合法的数据库。") << source;
    EXPECT_EQ(Restore(source).alert(), "提示：备份的文件并非合法的数据库。") << source;
    EXPECT_THAT(Compact(source).text, HasSubstr("数据库名称或路径不正确")) << source;
  }
  // Targets that must stay untouched: other files, a folder, a path outside the shop, the source
  // itself, the live database's journal and the second page's database.
  for (const char* target : {"notes.txt", "kestrune.toml", "", "admin", "../outside.db", kCopy,
                             "data/kestrune.db-journal", "data/other.db"}) {
    EXPECT_EQ(Restore(kCopy, target).alert(), kBadPath) << target;
  }
  EXPECT_EQ(Restore("data/other.db").alert(), kBadPath);
  EXPECT_EQ(Backup(kLive, "", "notes.txt").alert(), kBadPath);
  EXPECT_EQ(Backup(kLive, "DataBackup", "..\\x.db").alert(), kBadPath);
  // A backup may not be written over the live database.
  EXPECT_EQ(Backup(kCopy, "data", "kestrune.db").alert(), kBadPath);
  // Here the folder name belongs to a file, so the copy fails while running and not in the path
  // check.
  const Answer failed = Backup(kLive, "notes.txt", "x.db");
  EXPECT_EQ(failed.alert(), "提示：备份数据库失败！");
  // Three Latin words in a row would be a system message, such as "database disk image", shown to
  // the user.
  EXPECT_THAT(failed.text, Not(::testing::ContainsRegex("[A-Za-z]{3,} [a-z]{3,} [a-z]{3,}")));
  EXPECT_THAT(Restore("missing.db").text, HasSubstr("备份目录下并无您的备份文件！"));

  EXPECT_EQ(ReadFile(PathOf("notes.txt")), "kept");
  EXPECT_THAT(shop.Column(Sql("select d_name from Kestrune_Config")), ElementsAre("kept"));
}

TEST_F(Maintenance, CompactionFreesTheSpaceThatTheReportCounts) {
  const auto report = [&] { return admin.Get("?m=admin_database&action=spacesize").text; };
  // 20 << 20 is 20 MiB. Deleting the row frees pages inside the file without shrinking it, so the
  // report still gives two digits of MB until the compaction.
  shop.db().Insert("Kestrune_Link", {{"d_name", std::string(20 << 20, 'x')}});
  shop.db().Execute("delete from Kestrune_Link");
  EXPECT_THAT(report(),
              ::testing::ContainsRegex("数据库大小：</td><td>[0-9]{2}\\.[0-9]{2}&nbsp;MB"));

  Compact(kLive);
  EXPECT_THAT(report(), ::testing::ContainsRegex("数据库大小：</td><td>[0-9.]+&nbsp;KB"));
}

using MaintenanceOnAServer = ShopTest;

TEST_F(MaintenanceOnAServer, IsLeftToItsOwnTools) {
  // The reverse of the skip in Maintenance, so one of the two groups runs for either kind of
  // database.
  if (!TestPostgres()) GTEST_SKIP() << "the shop is in a file";
  for (const std::string action : {"backup", "restore", "compact", "spacesize"}) {
    EXPECT_THAT(admin.Get("?m=admin_database&save=1&action=" + action).text, HasSubstr("pg_dump"));
  }
}

}  // namespace
}  // namespace kestrune
