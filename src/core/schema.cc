/*
 * Declares the shop's tables and brings an older database up to that declaration. Group functions
 * build the tables from a few shared shapes, and ShopSchema joins the groups once for the whole
 * process. UpgradeShopTables runs the steps from the stored version to the current one and records
 * the result in the state table. The steps take their column lists and create statements from the
 * present declaration, so a change to a table also changes what an older step does to it.
 */
#include "core/schema.h"

#include <fmt/core.h>

#include "core/validators.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

using Tables = std::vector<DbTable>;

// The start of the tables whose rows have a key of their own. Tables that are built from DbTable
// directly go without it.
DbTable Keyed(std::string name) { return DbTable(std::move(name)).Key(); }

// A forest in one pre-order sequence: d_order is the position, d_child the number of all
// descendants, d_path the ids from the root down, each followed by a comma.
DbTable Tree(std::string name) {
  // In this order a subtree has no gaps: a class with one child and one grandchild has d_child 2,
  // and the two rows after it by d_order are its descendants. The first index serves the children
  // of one parent in order, the second the whole forest.
  return Keyed(std::move(name))
      .Integer("d_pid d_rootid d_level d_child d_order")
      .Text("d_path d_name")
      .Index("d_pid d_order")
      .Index("d_order");
}

// What products and articles have in common: keywords, view counters and comments.
DbTable Item(std::string name) {
  // The caller goes on adding columns to the returned table, which is how the long texts of
  // products and articles can still come last.
  return Keyed(std::move(name))
      .Integer("d_classid d_relativeflag d_metarelativeflag d_hotflag d_recommendflag d_stars")
      .Integer("d_clicktimes d_dayclicktimes d_weekclicktimes d_monthclicktimes d_commentnum")
      .Date("d_lastclicktime d_addtime")
      .Text("d_keyword d_metakeyword d_editor")
      .Index("d_classid");
}

// The index begins with d_infoid, so it serves a search for one item's comments with or without a
// condition on d_checked.
DbTable Comments(std::string name) {
  return Keyed(std::move(name))
      .Integer("d_infoid d_usertype d_checked")
      .Real("d_score")
      .Date("d_addtime d_replytime")
      .Text("d_username d_email d_ip d_replyuser d_comment d_reply")
      .Index("d_infoid d_checked");
}

// Shared by products and articles, so a column added here appears in both tables.
DbTable Keywords(std::string name) {
  return Keyed(std::move(name)).Integer("d_type d_order").Text("d_name");
}

// The sums are left to the caller because the two ledgers count differently: Kestrune_WBLog in
// whole numbers, Kestrune_Account in amounts. The index on d_username also serves the lookup and
// the renaming in core/member_names.cc, which go by that column.
DbTable Ledger(std::string name) {
  return Keyed(std::move(name))
      .Integer("d_type")
      .Date("d_addtime")
      .Text("d_username d_reason d_operator")
      .Index("d_username");
}

// Long texts come last in each table: SQLite reads a row only as far as the columns asked for.
Tables CatalogueTables() {
  // Kestrune_ProductDiscount holds at most one row for a product and level, which its unique pair
  // enforces. The numbered columns are the optional texts of Kestrune_Product, and
  // LetProductsLackAttributes finds them by that type. Another optional text column in this table
  // would be picked up by that step too.
  return {
      Item("Kestrune_Product")
          .Integer("d_propertyflag d_entityflag d_seriesflag d_displayflag d_promotionflag")
          .Integer("d_checkflag d_manufacturerid d_wbflag d_wbnum d_wbgived")
          .Integer("d_stock d_stockflag d_stockorderflag d_salequantity")
          .Amount("d_marketprice d_webprice d_saleaccount")
          .Real("d_weight")
          .Text("d_code d_name d_additionalclassid d_thumbpiclink d_bigpiclink d_unit d_adduser")
          // Null above the number of attributes of the product's class.
          .NumberedOptionalText("d_col", 1, kProductAttributeCount)
          .Text("d_summary d_content d_uploadfiles"),
      Tree("Kestrune_ProductClass").Text("d_metakeyword d_metasummary d_manufacturer d_summary"),
      Keyed("Kestrune_ProductClassSub")
          .Integer("d_classid d_typeflag d_requireflag d_searchflag d_order")
          .Text("d_name")
          .Index("d_classid d_order"),
      DbTable("Kestrune_ProductDiscount")
          .Integer("d_productid d_levelid d_sysflag")
          .Real("d_discount")
          .Unique("d_productid d_levelid"),
      DbTable("Kestrune_ProductSeries").Integer("d_seriesid d_productid").Index("d_seriesid"),
      Keyed("Kestrune_ProductVirtual")
          .Integer("d_productid d_saleflag d_orderid")
          .Text("d_memo")
          .Index("d_productid d_saleflag")
          .Index("d_orderid"),
      Keyed("Kestrune_Manufacturer")
          .Integer("d_recommendflag d_order")
          .Text("d_name d_area d_url d_contact d_tel d_email d_desc"),
      Keyed("Kestrune_Gift").Integer("d_productid").Amount("d_price d_maxprice d_additionalprice"),
      Keywords("Kestrune_Keyword"),
      Comments("Kestrune_ProductComment"),
  };
}

Tables ContentTables() {
  // Apart from the menu tree, these tables declare no index, so a list ordered by d_order or
  // d_addtime is sorted each time it is read.
  return {
      Keyed("Kestrune_Announce")
          .Integer("d_selectedflag")
          .Date("d_addtime")
          .Text("d_title d_author d_content"),
      Keyed("Kestrune_Help").Integer("d_order").Date("d_addtime").Text("d_title d_key d_content"),
      Keyed("Kestrune_GuestMsg")
          .Integer("d_replyflag d_safeflag d_usertype")
          .Date("d_addtime")
          .Text("d_username d_useremail d_usertel d_ip d_content d_reply"),
      Keyed("Kestrune_Link").Integer("d_picflag d_checkflag d_order").Text("d_name d_url d_logo"),
      Keyed("Kestrune_AD")
          .Integer("d_type d_width d_height")
          .Text("d_code d_url d_src d_desc d_text"),
      Tree("Kestrune_NaviMenu")
          .Integer("d_typeflag d_openflag d_includechildflag")
          .Text("d_linkurl d_picurl"),
  };
}

Tables MemberTables() {
  // The unique d_name backs up RequireUnusedMemberName: the database itself turns down a second
  // member of the same name. The index on d_addtime must stay the last one of Kestrune_User,
  // because IndexNewestFirst runs the last create statement of the table. Kestrune_Remit names its
  // owner d_user, unlike the other tables here that belong to a member, and the list in
  // core/member_names.cc has to say so.
  return {
      Keyed("Kestrune_User")
          .Integer("d_sex d_level d_loginnum d_commentnum d_checkflag d_lockflag")
          .Integer("d_wb d_wbused d_wbbalance")
          .Amount("d_rmbused d_rmbbalance")
          .Date("d_birthday d_lastlogintime d_addtime")
          .Text("d_name d_truename d_password d_question d_answer d_email d_tel d_mobile")
          .Text("d_address d_postcode d_msn d_qq d_homepage d_lastloginip d_recommenduser")
          .Text("d_receiver d_receiveemail d_receivetel d_receivepostcode d_receiveaddress")
          .NumberedText("d_col", 1, kMemberFieldCount)
          .Unique("d_name")
          .Index("d_email")
          .Index("d_addtime"),  // version 2
      Keyed("Kestrune_UserLevel")
          .Integer("d_isupgradeflag d_giftflag d_order d_sysflag")
          .Real("d_discount")
          .Amount("d_moneyneeded d_orderlimitednum")
          .Text("d_name d_pic d_pricename"),
      DbTable("Kestrune_UserSub").Integer("d_order d_typeflag d_requireflag").Text("d_name"),
      Ledger("Kestrune_WBLog").Integer("d_add d_minus d_balance"),
      Ledger("Kestrune_Account").Amount("d_add d_minus d_balance"),
      Keyed("Kestrune_Favorite")
          .Integer("d_infoid d_type")
          .Date("d_addtime")
          .Text("d_username")
          .Index("d_username"),
      Keyed("Kestrune_Message")
          .Integer("d_flag d_readflag")
          .Date("d_sendtime")
          .Text("d_username d_title d_content")
          .Index("d_username"),
      Keyed("Kestrune_Remit")
          .Integer("d_checkflag")
          .Amount("d_amount")
          .Date("d_addtime")
          .Text("d_user d_type d_truename d_memo")
          .Index("d_user"),
  };
}

Tables OrderTables() {
  // Two columns share the name d_orderid. In Kestrune_Order it is text, while in
  // Kestrune_OrderDetail it is the integer that UpdateOrderSales receives as order_id. An order
  // line has its own price, name and weight, and the sales counters are moved by the line's price.
  // Taking a sale back therefore subtracts what was added, even if the product's price has changed
  // in between.
  return {
      Keyed("Kestrune_Prepay")
          .Integer("d_payid d_checkflag")
          .Amount("d_deposit d_payfee d_totalmoney")
          .Date("d_addtime")
          .Text("d_payname d_onlineorderno d_orderid d_username d_truename d_tel d_email")
          .Index("d_onlineorderno")
          .Index("d_username"),
      Keyed("Kestrune_Order")
          .Integer("d_state d_totalnum d_usewb d_givewbnum d_paytype d_payid d_deliverid")
          .Integer("d_invoiceflag")
          // A gateway's return was booked. Unlike d_state, nothing sets it back.
          .Integer("d_onlinepaidflag")
          .Amount("d_productmoney d_payfee d_deliverfee d_invoicefee d_totalmoney")
          .Real("d_weight")
          .Date("d_addtime d_lastdotime")
          .Text("d_orderid d_onlineorderno d_username d_useremail d_usertel")
          .Text("d_receiver d_receiveemail d_receivetel d_receivepostcode d_receiveaddress")
          .Text("d_payname d_delivername d_invoiceheader d_memo")
          .Index("d_orderid")
          .Index("d_onlineorderno")
          .Index("d_username")
          .Index("d_addtime"),
      Keyed("Kestrune_OrderDetail")
          .Integer("d_orderid d_productid d_productnum d_wbflag d_wbnum d_givewbnum d_giftflag")
          // Null on a gift line. A default of 0 would turn it into a card line.
          .OptionalInteger("d_sendflag d_entityflag")
          .Amount("d_price")
          .Real("d_productweight")
          .Text("d_productcode d_productname d_productunit d_propertyname")
          .Index("d_orderid"),
      Keyed("Kestrune_PayOffline").Text("d_name d_desc"),
      Keyed("Kestrune_PayOnline")
          .Integer("d_enabledflag")
          .Amount("d_min")
          .Real("d_rate")
          .Text("d_name d_code d_encryptcode d_desc"),
      Keyed("Kestrune_PayOther").Amount("d_fee").Text("d_name d_desc"),
      Keyed("Kestrune_Deliver")
          .Amount("d_startfee d_unitfee")
          .Real("d_startweight")
          .Text("d_name d_desc"),
  };
}

Tables ArticleTables() {
  // As with Kestrune_User, the index on d_addtime has to remain the last one of Kestrune_Article
  // for the sake of IndexNewestFirst. The d_url and d_date columns of Kestrune_CollectLog are what
  // LogCollectedAddressesExactly brings older databases up to, so the declaration here and the
  // PostgreSQL statement there must agree.
  return {
      Item("Kestrune_Article")
          .Integer("d_subjectid d_titleprefix d_fontshape d_topflag d_checked d_deleted")
          .Integer("d_templatepageid d_generatehtmlflag d_generatedflag d_paginationtype")
          .Integer("d_maxcharperpage d_showcommentlink")
          .Text("d_title d_longtitle d_subtitle d_titlecolor d_author d_comefrom d_inputer")
          .Text("d_linkurl d_picurl d_filename d_summary d_content d_uploadfiles")
          .Index("d_title")
          .Index("d_addtime"),  // version 2
      Tree("Kestrune_ArticleClass")
          .Integer("d_pagenum d_commentflag d_commentcheckflag d_pointperarticle d_addarticleflag")
          .Integer("d_templatepageid d_templatepageclasssubid d_templatepagecontentid")
          .Integer("d_generatedflag")
          .Text("d_metakeyword d_metasummary d_dir d_summary"),
      Comments("Kestrune_ArticleComment").Integer("d_classid"),
      Keywords("Kestrune_ArticleKeyword"),
      Keyed("Kestrune_ArticleSubject").Integer("d_generatedflag"),
      Keyed("Kestrune_CollectProject")
          .Integer("d_classid d_firstdiff d_doflag d_checkflag")
          .Text("d_name d_pageurl d_firstfilename d_pageheader d_pagefooter d_idurl")
          .Text("d_header d_footer d_title1 d_title2 d_author1 d_author2 d_content1 d_content2")
          .Text("d_pagenextmatch d_pagenexturl"),
      // Other servers' paths may tell letter case apart, so the log keeps each spelling.
      Keyed("Kestrune_CollectLog")
          .Integer("d_projectid d_flag d_fileid")
          .Integer("d_pagenext", -1)
          .Stamp("d_date")
          .ExactText("d_url")
          .Text("d_title")
          .Index("d_projectid d_flag"),
  };
}

Tables ConsoleTables() {
  // WriteState depends on the unique d_name of the state table, since its "on conflict (d_name)"
  // needs a unique index to refer to. MakeOrderNumber keeps its last moment and serial in
  // d_ordertime and d_ordersn of Kestrune_Config.
  return {
      Keyed("Kestrune_Template").Integer("d_selectedflag").Text("d_name d_dir d_desc"),
      Keyed("Kestrune_TemplatePage")
          .Integer("d_templateid d_order")
          .Text("d_name d_type d_content"),
      Keyed("Kestrune_TemplateBlock")
          .Integer("d_templateid d_order")
          .Text("d_type d_desc d_content"),
      Keyed("Kestrune_Admin")
          .Integer("d_loginnum")
          .Date("d_addtime d_lastlogintime")
          .Text("d_name d_password d_adduser d_lastloginip")
          .Unique("d_name"),
      Keyed("Kestrune_LoginLog")
          .Integer("d_thisloginnum")
          .Date("d_logintime")
          .Text("d_adminname d_ip"),
      DbTable("Kestrune_Function").Integer("d_order").Text("d_code d_name d_desc"),
      DbTable("Kestrune_ManagerFunction")
          .Text("d_adminname d_functioncode")
          .Index("d_adminname d_functioncode"),
      DbTable("Kestrune_MenuSet")
          .Integer("d_openflag d_topflag d_displayflag d_order")
          .Text("d_name d_linkurl d_module"),
      Keyed("Kestrune_Config")
          .Text("d_name d_keyword d_desc d_email d_tel d_fax d_mobile d_address d_postcode")
          .Text("d_copyright d_mailserver d_mailuser d_mailpassword d_requirefield d_badword")
          .Text("d_wbname d_wbtormbrate d_productkey d_dbversion")
          .NumberedText("d_messagetemplate", 0, 7)
          .Integer("d_softkeyloginflag d_selectedmailflag d_listnum d_hotclick d_regflag")
          .Integer("d_regcheckflag d_sendmailflag d_mailonlyflag d_mailverifyflag")
          .Integer("d_recommendfriendflag d_upgradeflag d_getpasswordflag d_wbflag d_rmbbuywbflag")
          .Integer("d_productcheckflag d_commentcheckflag d_cardflag d_stockflagdefault")
          .Integer("d_stockorderflagdefault d_stockalertnum d_birthdaywbflag d_birthdaywb")
          .Integer("d_regwbflag d_regwb d_newday d_invoiceflag d_priceprecision d_ordersn")
          .Real("d_invoicerate")
          .Date("d_ordertime"),
      DbTable(kStateTable).Text("d_name d_value").Unique("d_name"),
  };
}

}  // namespace

const DbSchema& ShopSchema() {
  // Built on the first call. C++ makes other threads wait for that to finish, and the reference
  // stays good until the process ends.
  static const DbSchema schema = [] {
    DbSchema all;
    // A new group function has to be named here, or its tables are not part of the schema.
    for (const Tables& group : {CatalogueTables(), ContentTables(), MemberTables(), OrderTables(),
                                ArticleTables(), ConsoleTables()}) {
      all.tables.insert(all.tables.end(), group.begin(), group.end());
    }
    return all;
  }();
  return schema;
}

namespace {

// From version 1: the console lists members and articles newest first, which without an index
// sorts them all.
void IndexNewestFirst(Database& db) {
  for (const char* table : {"Kestrune_User", "Kestrune_Article"}) {
    // The last statement creates the index on d_addtime, which is declared last for both tables.
    // The table itself and its other indexes exist already, so running the full list would fail.
    const std::string index =
        ShopSchema().Table(table).CreateStatements(db.address().engine).back();
    db.connection().Run(index, {});
  }
}

// SQLite changes neither a column's type, collation nor default in place: the table is made anew
// as declared, with its rows and the last key it gave.
void RemakeSqliteTable(DbConnection& connection, const DbTable& table) {
  // Moving the old table aside frees its name for the new one. SQLite carries the table's entry in
  // sqlite_sequence along to the new name, which the steps below rely on.
  const std::string old_name = table.name() + "Old";
  connection.Run(fmt::format("alter table {} rename to {}", table.name(), old_name), {});
  const std::vector<std::string> statements = table.CreateStatements(DbEngine::kSqlite);
  // The first statement creates the table. The indexes wait until the old table has gone.
  connection.Run(statements.front(), {});
  // The names are spelled out on both sides of the copy, so the old table may have its columns in
  // another order. It must have all the declared ones, though: a column added to the declaration
  // later would make the select fail on an old database, unless an earlier step has added it.
  std::vector<std::string> columns;
  for (const DbColumn& column : table.columns()) columns.push_back(column.name);
  connection.Run(fmt::format("insert into {0} ({1}) select {1} from {2}", table.name(),
                             Join(columns, ", "), old_name),
                 {});
  // The copy has given the new table a counter based on the highest key it found. With rows up to
  // 8 but key 12 given out last, that would be 8, and the key of a deleted row would be used
  // again. This entry goes, and the old one, holding 12, takes its place, so the next key is 13.
  connection.Run(fmt::format("delete from sqlite_sequence where name = '{}'", table.name()), {});
  // This has to come before the drop, because SQLite removes a table's entry in sqlite_sequence
  // together with the table.
  connection.Run(fmt::format("update sqlite_sequence set name = '{}' where name = '{}'",
                             table.name(), old_name),
                 {});
  // The old table keeps the names of its indexes until it goes.
  connection.Run(fmt::format("drop table {}", old_name), {});
  // Starts at 1, since statement 0 has already created the table.
  for (std::size_t i = 1; i < statements.size(); ++i) connection.Run(statements[i], {});
}

// From version 2: the collection log tells addresses apart by letter case, and dates its rows
// itself.
void LogCollectedAddressesExactly(Database& db) {
  // On SQLite the new collation and the new default both come with the remade table, so no
  // separate statements are needed.
  const DbTable& log = ShopSchema().Table("Kestrune_CollectLog");
  if (db.address().engine == DbEngine::kSqlite) {
    RemakeSqliteTable(db.connection(), log);
    return;
  }
  // PostgreSQL can change the columns in place. The default applies to rows inserted from now on,
  // in whole seconds, and leaves the dates of existing rows as they are.
  db.connection().Run(fmt::format("alter table {} alter column d_url type text,"
                                  " alter column d_date set default localtimestamp(0)",
                                  log.name()),
                      {});
}

// From version 2: a product has no value for the attributes that its class lacks. The values
// stored so far stay, the empty ones included.
void LetProductsLackAttributes(Database& db) {
  const DbTable& products = ShopSchema().Table("Kestrune_Product");
  if (db.address().engine == DbEngine::kSqlite) {
    RemakeSqliteTable(db.connection(), products);
    return;
  }
  std::vector<std::string> changes;
  for (const DbColumn& column : products.columns()) {
    // Going by the type keeps this step in line with the declared number of attributes, and the
    // other texts keep their "not null".
    if (column.type != ColumnType::kOptionalText) continue;
    // Both parts are needed. Without "not null" but with the old default, a row inserted without
    // the column would still get the default and not null.
    changes.push_back(
        fmt::format("alter column {0} drop not null, alter column {0} drop default", column.name));
  }
  // The changes are joined into one statement, so the columns change together or not at all.
  db.connection().Run(fmt::format("alter table {} {}", products.name(), Join(changes, ", ")), {});
}

}  // namespace

// Each block leaves `version` at the number the next one expects, so a database at "1" passes
// through both blocks and one at "2" through the second. A version that no block knows, and that
// is not the current one, gives false with nothing changed. A new schema version needs its own
// block at the end along with the new kSchemaVersion, as otherwise the last comparison fails.
bool UpgradeShopTables(Database& db, std::string_view version) {
  if (version == "1") {
    IndexNewestFirst(db);
    version = "2";
  }
  if (version == "2") {
    // The two steps touch different tables, so neither depends on the other having run.
    LogCollectedAddressesExactly(db);
    LetProductsLackAttributes(db);
    version = "3";
  }
  if (version != kSchemaVersion) return false;
  // Recorded after the steps, so a step that throws does not leave the new version behind as if it
  // had been reached.
  WriteState(db, kSchemaVersionState, kSchemaVersion);
  return true;
}

// True for a version from 1 up to the one before the current. The current version itself, 0, a
// later number and text that is not made of digits give false. The number is tested first, so
// nothing is dereferenced when parsing fails.
bool IsEarlierSchemaVersion(std::string_view version) {
  const std::optional<std::int64_t> number = ParseInteger(version);
  return number && IsDigitString(version) && *number >= 1 &&
         *number < *ParseInteger(kSchemaVersion);
}

// SqlName marks the table as part of the statement's text, whereas `name` is passed as a value to
// compare with.
std::string ReadState(Database& db, std::string_view name) {
  return db.Scalar("select d_value from ? where d_name = ?", SqlName(kStateTable), name).ToText();
}

// A first write inserts the row and a later one replaces its value, so a name keeps a single row.
// In the update, "excluded" stands for the row that could not be inserted, which carries the new
// value.
void WriteState(Database& db, std::string_view name, std::string_view value) {
  db.Execute(
      "insert into ? (d_name, d_value) values (?, ?)"
      " on conflict (d_name) do update set d_value = excluded.d_value",
      SqlName(kStateTable), name, value);
}

}  // namespace kestrune
