// Makes the large shop that bench/run measures: the sample shop, and beside it 500 product classes
// in three levels holding 100,000 products, 100,000 members with 100,000 orders, and 50,000
// articles; and what the console lists beside them: a money and a points ledger row for each paid
// order, 20,000 remittance notices, 100,000 product comments, 50,000 messages and 50,000
// favourites. Everything goes through the shop's own database layer in one transaction, so the
// engines and settings are those of a real shop.
//
// usage: make_large_shop SITE_FOLDER
// A folder without settings gets a new SQLite shop. One whose kestrune.toml names another database
// fills that one, which must be empty.
#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/kestrune.h"
#include "app/shop.h"
#include "core/md5.h"
#include "core/orders.h"
#include "core/request_context.h"
#include "core/schema.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/mailer.h"
#include "platform/random.h"

namespace kestrune {
namespace {

// The class count is 10 roots, 10 * 7 = 70 children and 70 * 6 = 420 grandchildren, 500 together.
// AddClasses derives the descendant counts it stores from the same constants, so changing one
// keeps the tree consistent.
constexpr int kRoots = 10, kChildren = 7, kGrandchildren = 6;  // 500 classes, 420 of them leaves
// Product codes are padded to six digits, so a count up to 999,999 keeps them all the same length.
constexpr int kProducts = 100'000;
constexpr int kMembers = 100'000;
constexpr int kOrders = 100'000;
constexpr int kArticles = 50'000;
constexpr int kRemittances = 20'000;
constexpr int kComments = 100'000;
constexpr int kMessages = 50'000;
constexpr int kFavourites = 50'000;

// Words that make names. Searching for one of them finds about a tenth of the catalogue.
const std::vector<std::string> kMaterials = {"陶瓷", "实木", "亚麻", "不锈钢", "玻璃",
                                             "竹编", "羊毛", "黄铜", "棉麻",   "皮革"};
const std::vector<std::string> kThings = {"台灯", "餐盘", "茶杯",   "抱枕",   "收纳盒", "花瓶",
                                          "挂钟", "背包", "笔记本", "咖啡壶", "毛毯",   "香薰"};
// Base names of pictures: AddProducts puts UploadFile/Product/ before one and .svg after it.
const std::vector<std::string> kPictures = {"table-lamp", "bowls",  "cushion", "clock",
                                            "backpack",   "candle", "dripper", "blanket"};
const std::vector<std::string> kCities = {"杭州市", "上海市", "北京市",
                                          "广州市", "成都市", "南京市"};

// Fills the tables step by step, each step leaving behind what later ones need: leaf classes for
// the products, then product prices, names and the first product id for the order lines, then the
// orders that the ledgers are read from. All draws come from one seeded sequence, so adding,
// removing or moving a draw changes every random value after it.
class Generator {
 public:
  // One moment is taken for the whole run, so all times are offsets from the same now, however
  // long the filling takes.
  Generator(Database& db, DateTime now) : db_(db), now_(now) {}

  // The order matters. Products need the leaves, orders need the products' prices and ids, and the
  // console rows read the orders back from the database. Members are referred to by name only,
  // through the numbering that MemberName shares.
  void Run() {
    Timed("classes", [&] { AddClasses(); });
    Timed("products", [&] { AddProducts(); });
    Timed("members", [&] { AddMembers(); });
    Timed("orders", [&] { AddOrders(); });
    Timed("articles", [&] { AddArticles(); });
    Timed("console", [&] { AddConsoleRows(); });
  }

 private:
  template <typename Step>
  void Timed(const char* what, Step step) {
    // The steady clock is used because a correction of the system time during a long step would
    // spoil the measurement.
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fmt::print("{:>9} {:.1f} s\n", what, took.count());
    // Without the flush, output to a pipe or a file would stay buffered and show no progress
    // between steps.
    std::fflush(stdout);
  }

  // Gives 0 to below - 1, both included, hence the subtraction; below must be at least 1. Draw(20)
  // == 0 is therefore true about once in twenty times, and 1 + Draw(5) gives 1 to 5.
  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    // The list must not be empty, since Draw(0) would have no valid range. The result refers to
    // the element inside the list, so it holds only as long as the list is unchanged.
    return items[Draw(static_cast<int>(items.size()))];
  }

  // A forest in pre-order after the classes that are there: d_order goes on from theirs.
  void AddClasses() {
    // The counter is raised just before each class is added, a parent before its children. If the
    // highest order was 12, the first root gets 13, its first child 14, that child's six
    // grandchildren 15 to 20, and the second child 21.
    std::int64_t order = db_.Int("select max(d_order) from Kestrune_ProductClass");
    for (int r = 0; r < kRoots; ++r) {
      // d_child receives all descendants, not just direct children: 7 * (1 + 6) = 49 for a root, 6
      // for a child and 0 for a grandchild.
      const std::int64_t root = AddClass(0, 0, 0, kChildren * (1 + kGrandchildren), "", ++order,
                                         fmt::format("{}生活馆{}", Pick(kMaterials), r + 1));
      const std::string root_path = fmt::format("{},", root);
      for (int c = 0; c < kChildren; ++c) {
        // The number in the name runs through all roots: with r = 2 and c = 3 it is 2 * 7 + 3 + 1
        // = 18, and the last child gets 70.
        const std::int64_t child =
            AddClass(root, root, 1, kGrandchildren, root_path, ++order,
                     fmt::format("{}{}区", Pick(kThings), r * kChildren + c + 1));
        const std::string child_path = fmt::format("{}{},", root_path, child);
        for (int g = 0; g < kGrandchildren; ++g) {
          // Only the lowest level is remembered, so products never land in a class that has
          // subclasses. The size is read before the new id is added, which numbers the names 1 to
          // 420.
          leaves_.push_back(AddClass(child, root, 2, 0, child_path, ++order,
                                     fmt::format("{}{}号", Pick(kThings), leaves_.size() + 1)));
        }
      }
    }
  }

  // Adds one class and returns its id, which the caller needs for the children. A root is passed
  // as parent 0, root 0 and an empty path. Otherwise parent_path must already end in a comma: a
  // class 43 below "41,42," gets "41,42,43,".
  std::int64_t AddClass(std::int64_t parent, std::int64_t root, int level, int descendants,
                        const std::string& parent_path, std::int64_t order,
                        const std::string& name) {
    // The class's own id belongs in its path, and in d_rootid for a root, but is known only after
    // the insert. So the row goes in with placeholders and the update below completes it.
    const std::int64_t id = db_.Insert("Kestrune_ProductClass", {{"d_pid", parent},
                                                                 {"d_rootid", root},
                                                                 {"d_level", level},
                                                                 {"d_child", descendants},
                                                                 {"d_path", ""},
                                                                 {"d_order", order},
                                                                 {"d_name", name},
                                                                 {"d_manufacturer", "品牌"}});
    // A root is its own root; the path ends with the class itself.
    db_.Update(
        "Kestrune_ProductClass", id,
        {{"d_rootid", root == 0 ? id : root}, {"d_path", fmt::format("{}{},", parent_path, id)}});
    return id;
  }

  // Product i is kept at index i - 1 of product_prices_ and product_names_, so AddOrders can copy
  // both into order lines without reading the products back.
  void AddProducts() {
    for (int i = 1; i <= kProducts; ++i) {
      const std::string name = fmt::format("{}{} {}号", Pick(kMaterials), Pick(kThings), i);
      const std::string picture = fmt::format("UploadFile/Product/{}.svg", Pick(kPictures));
      // Whole yuan from 10 to 2009, turned into the units that Money counts in.
      const Money price = Money::FromUnits((10 + Draw(2000)) * Money::kUnitsPerYuan);
      // Drawn once and used twice below, so that the sales amount equals the price times the
      // quantity sold. The figure is independent of the orders that AddOrders makes.
      const int sold = Draw(200);
      product_prices_.push_back(price);
      product_names_.push_back(name);
      // Products were added five minutes apart, the last one now and the first 99,999 * 300
      // seconds, about 347 days, earlier. The keyword is drawn separately from the name, so the
      // material it names is often another one.
      db_.Insert("Kestrune_Product",
                 {{"d_code", fmt::format("LS{:06}", i)},
                  {"d_name", name},
                  {"d_classid", Pick(leaves_)},
                  {"d_manufacturerid", 1 + Draw(5)},
                  {"d_keyword", fmt::format("|{}|", Pick(kMaterials))},
                  {"d_webprice", price},
                  {"d_marketprice", price.Scaled(1.2)},
                  {"d_weight", 0.5 + Draw(40) / 10.0},
                  {"d_unit", "件"},
                  // bench/run orders the first one again and again.
                  {"d_stock", i == 1 ? 1'000'000'000 : 10 + Draw(500)},
                  {"d_propertyflag", 1},
                  {"d_entityflag", 1},
                  {"d_checkflag", 1},
                  {"d_displayflag", 1},
                  {"d_recommendflag", Draw(20) == 0},
                  {"d_hotflag", Draw(20) == 0},
                  {"d_promotionflag", Draw(50) == 0},
                  {"d_wbgived", Draw(30)},
                  {"d_stars", 1 + Draw(5)},
                  {"d_clicktimes", Draw(5000)},
                  {"d_salequantity", sold},
                  {"d_saleaccount", price * sold},
                  {"d_addtime", now_.PlusSeconds(-300LL * (kProducts - i))},
                  {"d_adduser", "admin"},
                  {"d_editor", "admin"},
                  {"d_thumbpiclink", picture},
                  {"d_bigpiclink", picture},
                  {"d_summary", fmt::format("{}制成，经久耐用", Pick(kMaterials))},
                  {"d_content", Description(name)}});
    }
    // Turns a product index into an id later on. If the highest id is 100,012, the first product
    // made here has 100,012 - 100,000 + 1 = 13, and index k has id 13 + k. This relies on the ids
    // of this run being consecutive, and must be set before orders, comments and favourites are
    // made.
    first_product_ = db_.Int("select max(d_id) from Kestrune_Product") - kProducts + 1;
  }

  // Three paragraphs that share the product's name but draw their own material and city, so that
  // the long texts differ between products.
  std::string Description(const std::string& name) {
    std::string text;
    for (int p = 0; p < 3; ++p) {
      text +=
          fmt::format("<p>{}选用{}，做工细致，适合{}使用。付款后48小时内发货，七天内可退换。</p>\n",
                      name, Pick(kMaterials), Pick(kCities));
    }
    return text;
  }

  void AddMembers() {
    // All members share one password, so it is hashed once, outside the loop.
    const std::string password = HashMd5("bench");
    for (int i = 1; i <= kMembers; ++i) {
      const std::string city = Pick(kCities);
      // The sign-up times are spaced like those of the products, with the highest number the
      // newest. Levels run from 2 to 5, and the last login lies 0 to 99 days back.
      db_.Insert("Kestrune_User", {{"d_name", MemberName(i)},
                                   {"d_password", password},
                                   {"d_truename", fmt::format("会员{}", i)},
                                   {"d_email", fmt::format("{}@example.com", MemberName(i))},
                                   {"d_tel", fmt::format("0571-{:08}", i)},
                                   {"d_address", fmt::format("{}栖木路{}号", city, i % 500 + 1)},
                                   {"d_postcode", "310000"},
                                   {"d_level", 2 + Draw(4)},
                                   {"d_checkflag", 1},
                                   {"d_rmbused", Money()},
                                   {"d_rmbbalance", Money()},
                                   {"d_addtime", now_.PlusSeconds(-300LL * (kMembers - i))},
                                   {"d_lastlogintime", now_.PlusDays(-Draw(100))},
                                   {"d_loginnum", Draw(50)}});
    }
  }

  // The one place where a number becomes a member's name: 42 gives member000042. Orders and
  // console rows hold this name instead of an id, so every step must build it here for the rows to
  // match a member.
  static std::string MemberName(int i) { return fmt::format("member{:06}", i); }

  // Numbers and times run in step, one order every five minutes up to now.
  void AddOrders() {
    for (int i = 1; i <= kOrders; ++i) {
      // The last order lies one hour before now_, the first about 347 days before that. The gap of
      // 300 seconds matters because OrderNumber is exact only to the second; orders in the same
      // second would share a number.
      const DateTime moment = now_.PlusSeconds(-300LL * (kOrders - i) - 3600);
      // Draw starts at 0 but members are numbered from 1.
      const std::int64_t member = 1 + Draw(kMembers);
      const int lines = 1 + Draw(3);
      // Pairs of product index and count. The index counts from 0 and is not a product id. The
      // lines are collected first because the order row needs their totals, while the line rows
      // need the order's id.
      std::vector<std::pair<std::int64_t, int>> chosen;
      Money goods;
      int quantity = 0;
      for (int l = 0; l < lines; ++l) {
        // Each line draws on its own, so a product may turn up twice in one order and then gets
        // two rows.
        const std::int64_t product = Draw(kProducts);
        const int count = 1 + Draw(3);
        chosen.emplace_back(product, count);
        // Two pieces at 100 yuan and one at 50 give goods of 250 and a quantity of 3; with
        // delivery the order comes to 260.
        goods = goods + product_prices_[product] * count;
        quantity += count;
      }
      const Money delivery = Yuan(10);
      // The repeats in the list are weights: 5 and 7 each come up in a quarter of the orders, 0,
      // 1, 2 and 6 each in an eighth, and 3 and 4 not at all.
      const std::int64_t state = std::vector<std::int64_t>{0, 1, 2, 5, 5, 6, 7, 7}[Draw(8)];
      const std::string city = Pick(kCities);
      // Payment fee, invoice fee and points are all zero here, so the total is just goods plus
      // delivery. A change to one of the fees must also go into d_totalmoney.
      const std::int64_t id = db_.Insert(
          "Kestrune_Order", {{"d_orderid", OrderNumber(moment)},
                             {"d_onlineorderno", ""},
                             {"d_state", state},
                             {"d_addtime", moment},
                             {"d_lastdotime", moment},
                             {"d_username", MemberName(member)},
                             {"d_useremail", fmt::format("{}@example.com", MemberName(member))},
                             {"d_usertel", fmt::format("0571-{:08}", member)},
                             {"d_receiver", fmt::format("会员{}", member)},
                             {"d_receiveemail", fmt::format("{}@example.com", MemberName(member))},
                             {"d_receivetel", fmt::format("0571-{:08}", member)},
                             {"d_receivepostcode", "310000"},
                             {"d_receiveaddress", fmt::format("{}栖木路{}号", city, member % 500)},
                             {"d_memo", ""},
                             {"d_totalmoney", goods + delivery},
                             {"d_productmoney", goods},
                             {"d_totalnum", quantity},
                             {"d_weight", 1.0 * quantity},
                             {"d_usewb", 0},
                             {"d_givewbnum", 0},
                             {"d_paytype", kPayOffline},
                             {"d_payid", 1},
                             {"d_payname", "银行汇款"},
                             {"d_payfee", Money()},
                             {"d_deliverid", 1},
                             {"d_delivername", "普通快递"},
                             {"d_deliverfee", delivery},
                             {"d_invoiceflag", 0},
                             {"d_invoiceheader", ""},
                             {"d_invoicefee", Money()}});
      for (const auto& [product, count] : chosen) {
        // d_orderid means something else here than in the order row: the order's row id, not its
        // printed number. Index 0 is the product with code LS000001, hence product + 1 for the
        // code and first_product_ + product for the id. Price and name are copies of what the
        // product was given.
        db_.Insert("Kestrune_OrderDetail", {{"d_orderid", id},
                                            {"d_productid", first_product_ + product},
                                            {"d_productcode", fmt::format("LS{:06}", product + 1)},
                                            {"d_productname", product_names_[product]},
                                            {"d_productunit", "件"},
                                            {"d_productweight", 1.0},
                                            {"d_propertyname", ""},
                                            {"d_productnum", count},
                                            {"d_price", product_prices_[product]},
                                            {"d_wbflag", 0},
                                            {"d_wbnum", 0},
                                            {"d_givewbnum", 0},
                                            {"d_sendflag", state >= 6},
                                            {"d_entityflag", 1}});
      }
    }
    // The next order is numbered after these.
    const std::int64_t config = db_.Int("select min(d_id) from Kestrune_Config");
    // The counter is raised by the number of orders made, not set to it, so what the shop had
    // counted before is kept: 17 becomes 100,017.
    db_.Update(
        "Kestrune_Config", config,
        {{"d_ordertime", now_},
         {"d_ordersn",
          db_.Int("select d_ordersn from Kestrune_Config where d_id = ?", config) + kOrders}});
  }

  // Fourteen digits from year to second: 5 March 2026, 07:08:09 gives 20260305070809. The padding
  // makes the text sort in the order of time.
  static std::string OrderNumber(DateTime moment) {
    const DateTime::Fields f = moment.fields();
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", f.year, f.month, f.day, f.hour, f.minute,
                       f.second);
  }

  // Into the leaf classes of the articles that are there.
  void AddArticles() {
    std::vector<std::int64_t> classes;
    // At least one article class without children must exist already, as Pick cannot choose from
    // an empty list. No article classes are made here.
    for (const DbRow& row : db_.Query("select d_id from Kestrune_ArticleClass where d_child = 0")) {
      classes.push_back(row.id());
    }
    for (int i = 1; i <= kArticles; ++i) {
      // The running number at the end keeps titles distinct, though the words and the count of 2
      // to 9 repeat often.
      const std::string title =
          fmt::format("{}{}的{}种用法 {}", Pick(kMaterials), Pick(kThings), 2 + Draw(8), i);
      std::string content;
      for (int p = 0; p < 6; ++p) {
        content +=
            fmt::format("<p>{}在{}很受欢迎。我们试了一个月，把心得写在这里，供挑选时参考。</p>\n",
                        Pick(kThings), Pick(kCities));
      }
      // Ten minutes apart instead of five, so that half as many articles cover about the same 347
      // days as the products.
      db_.Insert("Kestrune_Article", {{"d_classid", Pick(classes)},
                                      {"d_title", title},
                                      {"d_keyword", fmt::format("|{}|", Pick(kMaterials))},
                                      {"d_author", "栖木编辑部"},
                                      {"d_comefrom", "本站原创"},
                                      {"d_inputer", "admin"},
                                      {"d_editor", "admin"},
                                      {"d_checked", 1},
                                      {"d_recommendflag", Draw(20) == 0},
                                      {"d_stars", 1 + Draw(5)},
                                      {"d_clicktimes", Draw(3000)},
                                      {"d_addtime", now_.PlusSeconds(-600LL * (kArticles - i))},
                                      {"d_summary", title},
                                      {"d_content", content}});
    }
  }

  // A ledger row of each kind for every paid order, in the order's time, and the other rows that
  // the console lists, spread over the last year.
  void AddConsoleRows() {
    // The query reads the whole order table, so paid orders that were there before this run get
    // ledger rows too. Going by id writes the rows for the generated orders in the sequence of
    // their times.
    for (const DbRow& order :
         db_.Query("select d_addtime, d_username, d_orderid, d_totalmoney from Kestrune_Order"
                   " where d_state >= ? order by d_id",
                   kOrderPaid)) {
      // What both ledgers have in common, copied into each before its own columns are appended.
      // The two rows of an order thus agree in time, member and reason.
      const Fields common = {{"d_addtime", order.Date("d_addtime").value()},
                             {"d_username", order.Text("d_username")},
                             {"d_reason", "订单" + order.Text("d_orderid")},
                             {"d_operator", "admin"}};
      Fields money = common;
      // The whole order total is taken off. The balance is a drawn figure and does not carry on
      // from the member's previous row.
      money.insert(money.end(), {{"d_type", 2},
                                 {"d_add", Money()},
                                 {"d_minus", order.Amount("d_totalmoney")},
                                 {"d_balance", Yuan(Draw(5000))}});
      db_.Insert("Kestrune_Account", money);
      Fields points = common;
      points.insert(points.end(),
                    {{"d_type", 1}, {"d_add", 10}, {"d_minus", 0}, {"d_balance", Draw(5000)}});
      db_.Insert("Kestrune_WBLog", points);
    }
    // Each call draws a new moment within the last 365 days, so unlike orders these rows are not
    // in time order. The range of 31,536,000 seconds still fits the int that Draw takes.
    const auto lately = [&] { return now_.PlusSeconds(-Draw(365 * 24 * 3600)); };
    for (int i = 1; i <= kRemittances; ++i) {
      // Amounts run from 50 to 2049 yuan, and about three in four notices are marked as checked.
      db_.Insert("Kestrune_Remit", {{"d_user", MemberName(1 + Draw(kMembers))},
                                    {"d_amount", Yuan(50 + Draw(2000))},
                                    {"d_addtime", lately()},
                                    {"d_type", "银行汇款"},
                                    {"d_truename", fmt::format("会员{}", i)},
                                    {"d_checkflag", Draw(4) != 0},
                                    {"d_memo", "订单货款"}});
    }
    for (int i = 1; i <= kComments; ++i) {
      // Products are drawn independently, so some get several comments and others none. About one
      // comment in five stays unchecked, which gives the console both kinds to list.
      db_.Insert("Kestrune_ProductComment",
                 {{"d_infoid", first_product_ + Draw(kProducts)},
                  {"d_usertype", 1},
                  {"d_checked", Draw(5) != 0},
                  {"d_score", 1.0 + Draw(5)},
                  {"d_addtime", lately()},
                  {"d_username", MemberName(1 + Draw(kMembers))},
                  {"d_email", "buyer@example.com"},
                  {"d_ip", "127.0.0.1"},
                  {"d_comment",
                   fmt::format("{}用了一个月，做工不错，{}。", Pick(kThings), Pick(kCities))}});
    }
    for (int i = 1; i <= kMessages; ++i) {
      // The two flags are drawn separately, so all four combinations occur in about equal shares.
      db_.Insert("Kestrune_Message", {{"d_username", MemberName(1 + Draw(kMembers))},
                                      {"d_flag", Draw(2)},
                                      {"d_readflag", Draw(2)},
                                      {"d_sendtime", lately()},
                                      {"d_title", "发货时间"},
                                      {"d_content", "请问什么时候发货？"}});
    }
    for (int i = 1; i <= kFavourites; ++i) {
      db_.Insert("Kestrune_Favorite", {{"d_username", MemberName(1 + Draw(kMembers))},
                                       {"d_infoid", first_product_ + Draw(kProducts)},
                                       {"d_type", 0},
                                       {"d_addtime", lately()}});
    }
  }

  // Not owned; the database must outlive the generator.
  Database& db_;
  const DateTime now_;
  // The fixed seed makes runs of the same build draw the same values. Times still differ, as they
  // hang on now_, and another standard library may map the same sequence to other numbers.
  std::mt19937_64 random_{20261228};
  // Ids of the 420 lowest classes, filled by AddClasses and drawn from by AddProducts.
  std::vector<std::int64_t> leaves_;
  // Indexed from 0 in step with product_names_; both must grow together.
  std::vector<Money> product_prices_;
  std::vector<std::string> product_names_;
  std::int64_t first_product_ = 0;
};

// Opens the shop with its sample, finds the database its settings name, and fills it through a
// Database of its own. Returns the program's exit code; exceptions are left to main.
int Make(const std::string& folder) {
  // The services handed to OpenShop are declared before the shop, so they are destroyed after it.
  SystemClock clock;
  SecureRandom random;
  const std::unique_ptr<Mailer> mailer = MakeSmtpMailer();
  const std::unique_ptr<HttpClient> http = MakeCurlHttpClient();
  // getenv gives null for an unset variable, which must not be turned into a string; the call
  // below passes an empty one instead.
  const char* password = std::getenv("KESTRUNE_ADMIN_PASSWORD");
  const Shop shop = OpenShop({.site_folder = folder,
                              .listen_address = "127.0.0.1:8080",
                              .with_sample = true,
                              .admin_password = password ? password : ""},
                             {clock, random, *mailer, *http});
  if (!shop.drawn_password.empty()) {
    fmt::print("The administrator is admin, with the password {}\n", shop.drawn_password);
  }
  // This refers into the shop's host, so shop has to stay alive until the filling is done.
  const Server& server = shop.host->server();
  const DbAddress address =
      LocateDatabase(PropertiesOf(server.settings.pages.front()), server.files);
  Database db(server.databases.For(address), ShopSchema());
  // Tells a filled shop from a fresh one: a finished run leaves at least 100,000 products, so a
  // second run stops here before it writes any generated rows.
  if (db.Int("select count(*) from Kestrune_Product") > 1000) {
    fmt::print(stderr, "make_large_shop: {} is filled already\n", folder);
    return EXIT_FAILURE;
  }
  const auto start = std::chrono::steady_clock::now();
  // The rows are kept only once Commit is reached. An exception in any step skips it, so no
  // half-filled shop is committed.
  Transaction tx(db);
  Generator(db, clock.Now()).Run();
  tx.Commit();
  // What autovacuum would soon do. Without statistics the planner takes 100,000 products for one.
  if (address.engine == DbEngine::kPostgres) db.connection().Run("analyze", {});
  // Includes the commit and, on PostgreSQL, the analyze, so it exceeds the sum of the step times
  // printed before.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  fmt::print("filled {} in {:.1f} s\n", folder, took.count());
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace kestrune

// Exits with 2 for a wrong call, and with EXIT_FAILURE when the shop is filled already or an error
// was thrown.
int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: make_large_shop SITE_FOLDER\n");
    return 2;
  }
  // Catching here also makes sure that the stack is unwound and the transaction's destructor runs,
  // which the language does not promise for an uncaught exception.
  try {
    return kestrune::Make(argv[1]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "make_large_shop: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
