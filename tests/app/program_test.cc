// The real program, started as a shopkeeper would.
#include "app/program.h"

#include <algorithm>
#include <filesystem>

#include "app/shop.h"
#include "core/schema.h"
#include "host/http_server.h"
#include "platform/files.h"
#include "platform/sqlite_file.h"
#include "platform/text.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
 protected:
  void ExpectRefusal(const std::string& listen, const std::string& reason) {
    Program program(site, listen);
    EXPECT_THAT(program.output, HasSubstr(reason));
    EXPECT_EQ(std::ranges::count(program.output, '\n'), 1) << program.output;
    EXPECT_EQ(program.Finish(), 1);
  }

  static void ExpectAdminLogin(const Program& program, const std::string& password) {
    const SocketClient client(program.address());
    client.Send("GET /admin.asp?action=check&usercode=admin&password=" + password +
                " HTTP/1.0\r\n\r\n");
    EXPECT_THAT(client.Receive(), HasSubstr("?m=admin_index"));
  }

  ScratchFolder folder;
  const std::string site = folder.path() + "/shop";
};

TEST_F(ProgramTest, CreatesAShopOnceAndKeepsItsOwnFilesCurrent) {
  Program first(site, "127.0.0.1:0");
  const std::string password = first.DrawnPassword();
  EXPECT_EQ(first.Finish(), 0);
  const std::string script = folder.Write("shop/admin/admin.js", "outdated");
  const std::string style = folder.Write("shop/template/default/files/shop.css", "the owner's");

  Program second(site, "127.0.0.1:0");
  EXPECT_THAT(second.output, Not(HasSubstr("password")));
  ExpectAdminLogin(second, password);
  EXPECT_EQ(second.Finish(), 0);
  EXPECT_NE(ReadFile(script), "outdated");
  EXPECT_EQ(ReadFile(style), "the owner's");
}

TEST_F(ProgramTest, WhatCannotStartSaysWhyInOneLine) {
  const HttpServer occupant("127.0.0.1:0");
  ExpectRefusal(occupant.address(), "cannot listen");
  EXPECT_FALSE(fs::exists(site));

  folder.Write("shop/junk.db", std::string(200, 'x'));
  ExpectRefusal("127.0.0.1:0", "is not empty");

  const std::string page = "[[page]]\npath = 'index.asp'\nentry = 'ICommon'\n";
  const std::pair<std::string, const char*> cases[] = {
      {"[server", "kestrune.toml:1"},
      {"[server]\nidle_second = 5\n" + page, "unknown setting server.idle_second"},
      {"[server]\npublic_address = 'shop.example'\n" + page, "public_address"},
      {"[[page]]\npath = 'a'\nentry = 'Nothing'", "unknown entry"},
      {page + "dbpath = '../x.db'", "inside the site"},
      {page + "dbpath = 'junk.db'", "not a database"},
      {page + "DbType = '1'\nDBServer = '127.0.0.1:1'", "cannot open the database"},
  };
  for (const auto& [settings, reason] : cases) {
    folder.Write("shop/kestrune.toml", settings);
    ExpectRefusal("127.0.0.1:0", reason);
  }
}

TEST_F(ProgramTest, ShowsTheDrawnPasswordOfADatabaseMadeBeforeAnotherFailed) {
  folder.Write("shop/junk.db", std::string(200, 'x'));
  folder.Write(
      "shop/kestrune.toml",
      "[[page]]\npath = 'index.asp'\nentry = 'ICommon'\ndbpath = 'data/a.db'\n"
      "[[page]]\npath = 'admin.asp'\nentry = 'ICommonAdmin'\nID = 'b'\ndbpath = 'junk.db'\n");
  Program failed(site, "127.0.0.1:0");
  EXPECT_THAT(failed.output, HasSubstr("cannot open the database junk.db"));
  const std::string password = failed.DrawnPassword();
  ASSERT_FALSE(password.empty()) << failed.output;
  EXPECT_EQ(failed.Finish(), 1);

  folder.Write("shop/kestrune.toml",
               "[[page]]\npath = 'admin.asp'\nentry = 'ICommonAdmin'\ndbpath = 'data/a.db'\n");
  Program mended(site, "127.0.0.1:0");
  EXPECT_THAT(mended.output, Not(HasSubstr("password")));
  ExpectAdminLogin(mended, password);
  EXPECT_EQ(mended.Finish(), 0);
}

TEST_F(ProgramTest, BringsTheTablesOfTheFirstVersionUpToDate) {
  EXPECT_EQ(Program(site, "127.0.0.1:0").Finish(), 0);
  const std::string database = site + "/data/kestrune.db";
  const auto count_indexes = [&] {
    return SqliteFile(database).Scalar(
        "select count(*) from sqlite_master where type = 'index'"
        " and tbl_name in ('Kestrune_User', 'Kestrune_Article')");
  };
  const std::string indexes = count_indexes();
  for (const char* table : {"Kestrune_User", "Kestrune_Article"}) {
    const std::string index = ShopSchema().Table(table).CreateStatements(DbEngine::kSqlite).back();
    SqliteFile(database).Scalar("drop index " + Split(index, " ")[2]);
  }
  const auto version = [&](const std::string& change = "d_value") {
    SqliteFile(database).Scalar("update KestruneState set d_value = " + change +
                                " where d_name = 'schema_version'");
    return SqliteFile(database).Scalar(
        "select d_value from KestruneState where d_name = 'schema_version'");
  };
  version("'1'");

  EXPECT_EQ(Program(site, "127.0.0.1:0").Finish(), 0);
  EXPECT_EQ(count_indexes(), indexes);
  EXPECT_EQ(version(), kSchemaVersion);
  version("'0'");
  ExpectRefusal("127.0.0.1:0", "its version is 0");
}

// Version 2 kept empty text in every attribute column of a product, and allowed nothing else.
std::vector<std::string> ProductTableOfVersion2(DbEngine engine) {
  const DbTable& products = ShopSchema().Table("Kestrune_Product");
  std::vector<std::string> statements = products.CreateStatements(engine);
  const DbColumn required{.name = "", .type = ColumnType::kText};
  for (const DbColumn& column : products.columns()) {
    if (column.type != ColumnType::kOptionalText) continue;
    statements.front() =
        ReplaceAll(statements.front(), column.name + " " + DbTable::Declaration(column, engine),
                   column.name + " " + DbTable::Declaration(required, engine));
  }
  return statements;
}

TEST(ShopOfVersion2, KeepsItsProductsAndTheirKeysAndLetsAttributesBeMissing) {
  TestShop shop;
  Database& db = shop.db();
  const DbEngine engine = db.address().engine;
  const auto count_indexes = [&] {
    return db.Int(
        engine == DbEngine::kSqlite
            ? Sql("select count(*) from sqlite_master"
                  " where type = 'index' and tbl_name = 'Kestrune_Product'")
            : Sql("select count(*) from pg_indexes where tablename = 'kestrune_product'"));
  };
  const std::int64_t indexes = count_indexes();
  db.connection().Run("drop table Kestrune_Product", {});
  for (const std::string& statement : ProductTableOfVersion2(engine)) {
    db.connection().Run(statement, {});
  }
  EXPECT_THROW(db.connection().Run("insert into Kestrune_Product (d_col1) values (?)", {Value()}),
               DbError);
  shop.AddProduct("kept", Yuan(1), {{"d_col1", "红,蓝"}});
  const std::int64_t last = shop.AddProduct("gone", Yuan(1));
  db.Execute("delete from Kestrune_Product where d_id = ?", last);
  {
    Transaction tx(db);
    ASSERT_TRUE(UpgradeShopTables(db, "2"));
    tx.Commit();
  }

  EXPECT_EQ(count_indexes(), indexes);
  EXPECT_EQ(db.Int("select count(*) from Kestrune_Product where d_name = 'kept'"
                   " and d_col1 = '红,蓝' and d_col2 = '' and d_col30 = ''"),
            1);
  const std::int64_t added = db.Insert("Kestrune_Product", {{"d_name", "new"}, {"d_col2", ""}});
  EXPECT_GT(added, last);
  const DbRow row = shop.Row("Kestrune_Product", added);
  EXPECT_TRUE(row.IsNull("d_col1") && row.IsNull("d_col30"));
  EXPECT_FALSE(row.IsNull("d_col2"));
  EXPECT_EQ(ReadState(db, kSchemaVersionState), kSchemaVersion);
}

TEST(NewShop, HasItsTablesAndCanTakeAnOrder) {
  TestShop shop;
  EXPECT_EQ(std::ranges::count_if(ShopSchema().tables,
                                  [&](const DbTable& table) {
                                    return table.name().starts_with("Kestrune_") &&
                                           shop.db().connection().HasTable(table.name());
                                  }),
            47);
  EXPECT_EQ(shop.Count("Kestrune_ManagerFunction"), 47);
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_PayOnline"
                          " where d_enabledflag = 0 and d_encryptcode = ''"),
            10);
  EXPECT_EQ(shop.Count("Kestrune_Deliver"), 1);
  EXPECT_EQ(shop.Count("Kestrune_PayOffline"), 1);
}

// The console's password forms take 20 characters, so a longer first password could never change.
TEST(FirstAdministrator, HasAPasswordThatTheConsoleCanChange) {
  ScratchFolder folder;
  TestClock clock;
  SecureRandom random;
  RecordingMailer mailer;
  const std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
  const auto open = [&](const std::string& password) {
    return OpenShop({folder.path() + "/shop", "127.0.0.1:8080", false, password},
                    {clock, random, mailer, *http});
  };
  EXPECT_THAT([&] { open(std::string(21, 'x')); },
              ThrowsMessage<std::runtime_error>(HasSubstr("more than 20 characters")));
  EXPECT_FALSE(fs::exists(folder.path() + "/shop/data"));
  EXPECT_NE(open("二十个字符的密码" + std::string(12, 'x')).host, nullptr);
}

}  // namespace
}  // namespace kestrune
