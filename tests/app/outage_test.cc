// A database that cannot write, for want of disk space or of its server: a change is answered with
// the error page and stored nowhere, and the shop serves again once the cause is gone. Pages that
// only count their views are shown all the same.
#include <fmt/core.h>
#include <sys/mount.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/program.h"
#include "checkout/checkout_fixture.h"
#include "core/md5.h"
#include "core/orders.h"
#include "platform/text.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Stored changes say so; the error page says nothing of the kind.
void ExpectErrorPage(const Answer& answer) {
  EXPECT_EQ(answer.status, 500);
  EXPECT_THAT(answer.text, Not(HasSubstr("成功")));
}

UrlParameters Link(const std::string& name) {
  return {{"d_name", name}, {"d_url", "http://a.example"}};
}

// A help page under that key, whose key no other page may have.
UrlParameters HelpPage(const std::string& key, const std::string& content) {
  return {{"d_title", "题"}, {"d_key", key}, {"d_content", content}};
}

// A small file system of its own, gone with the test.
class SmallDisk {
 public:
  SmallDisk() : path_(folder_.path() + "/disk") {
    fs::create_directory(path_);
    mounted_ = mount("kestrune-test", path_.c_str(), "tmpfs", 0, "size=16m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }

  // Takes that much more of the space, until Free; false once there is none left.
  bool Take(std::size_t bytes) {
    std::ofstream filler(path_ + "/filler", std::ios::binary | std::ios::app);
    const std::string block(std::min<std::size_t>(bytes, 1 << 16), 'x');
    for (std::size_t taken = 0; taken < bytes; taken += block.size()) {
      if (!filler.write(block.data(), block.size())) return false;
    }
    return static_cast<bool>(filler.flush());
  }

  // Takes all space that is left, until Free.
  void Fill() {
    while (Take(1 << 20)) {
    }
  }
  void Free() { fs::remove(path_ + "/filler"); }

 private:
  ScratchFolder folder_;
  std::string path_;
  bool mounted_ = false;
};

TEST(FullDisk, AnswersAChangeWithTheErrorPageAndServesOnceThereIsRoom) {
  if (TestPostgres()) GTEST_SKIP() << "the server keeps the data elsewhere";
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a file system needs the right to";
  Program program(disk.path() + "/shop", "127.0.0.1:0");
  ASSERT_THAT(program.output, HasSubstr("is serving"));
  const std::string password = program.DrawnPassword();
  LoopbackBrowser admin(program.address(), "admin.asp");
  admin.Get("?action=check&usercode=admin&password=" + password);
  const auto save = [&](const std::string& content) {
    return admin.Post("?m=admin_help&action=save", HelpPage("big", content));
  };

  // Larger than any room that the database's files keep in reserve.
  const std::string large(4 << 20, 'y');
  disk.Fill();
  ExpectErrorPage(save(large));
  ExpectErrorPage(save(large));
  EXPECT_EQ(admin.Get("?m=admin_help").status, 200);

  disk.Free();
  EXPECT_THAT(save("<p>" + large + "</p>").text, HasSubstr("新增信息成功！"));
  EXPECT_EQ(save("<p>x</p>").alert(), "提示：关键字已经存在！");
  EXPECT_EQ(LoopbackBrowser(program.address(), "index.asp").Get("/").status, 200);
  EXPECT_EQ(program.Finish(), 0);
}

// What an order or a payment may change.
struct Books {
  bool operator==(const Books&) const = default;

  std::int64_t orders, lines, paid_orders, serial, ledger_rows, cards_sold, card_stock, points;
  Money balance;
};

void PrintTo(const Books& books, std::ostream* out) {
  *out << books.orders << " orders (" << books.paid_orders << " paid) with " << books.lines
       << " lines, serial " << books.serial << ", " << books.ledger_rows << " ledger rows, "
       << books.cards_sold << " cards sold, " << books.card_stock << " in stock, bob has "
       << books.balance.ToString() << " yuan and " << books.points << " points";
}

// One kind of order, and what storing it adds.
struct Purchase {
  const char* what;
  bool by_member;
  const char* payment;  // as the order form names it
  const char* cart;
  std::int64_t lines;
  std::int64_t cards;
};

// The card is product 1 and the cup product 2.
const Purchase kPurchases[] = {
    {"a guest's cups, paid offline", false, "1-1", "2B0BB2B0", 1, 0},
    {"bob's card and cup, from his balance", true, "0-0", "1B0BB1B0A2B0BB1B0", 2, 1},
    {"bob's cup, at a gateway", true, "2-1", "2B0BB1B0", 1, 0},
};

// The small disk comes before the shop that lives on it, and goes after it.
struct WithSmallDisk {
  SmallDisk disk;
};

// Orders and gateway returns while the shop's disk fills up. Each is either answered as done and
// stored whole, or answered with the error page and stored not at all.
class FullDiskCheckout : protected WithSmallDisk, public CheckoutTest {
 protected:
  FullDiskCheckout() : CheckoutTest({.parent_folder = disk.path()}) {
    AddCardGoods("卡", Yuan(5), 500);
    AddGoods("杯", Yuan(10), {{"d_wbgived", 3}});
    EnableGateway(1);
  }

  void SetUp() override {
    if (TestPostgres()) GTEST_SKIP() << "the server keeps the data elsewhere";
    if (!disk.mounted()) GTEST_SKIP() << "mounting a file system needs the right to";
  }

  Books Now() {
    Database& db = shop.db();
    const DbRow bob = shop.MemberRow("bob");
    return {
        .orders = shop.Count("Kestrune_Order"),
        .lines = shop.Count("Kestrune_OrderDetail"),
        .paid_orders = db.Int("select count(*) from Kestrune_Order where d_state = ?", kOrderPaid),
        .serial = db.Int("select d_ordersn from Kestrune_Config order by d_id limit 1"),
        .ledger_rows = shop.Count("Kestrune_Account"),
        .cards_sold = db.Int("select count(*) from Kestrune_ProductVirtual where d_saleflag <> 0"),
        .card_stock = shop.Row("Kestrune_Product", 1).Int("d_stock"),
        .points = bob.Int("d_wbbalance"),
        .balance = bob.Amount("d_rmbbalance")};
  }

  DbRow LastOrder() {
    return shop.db().First("select * from Kestrune_Order order by d_id desc limit 1").value();
  }

  // Tells whether the order was placed, after checking that it was placed whole or not at all.
  bool Place(const Purchase& purchase) {
    SCOPED_TRACE(purchase.what);
    Browser guest = shop.Visitor();
    Browser& buyer = purchase.by_member ? bob : guest;
    const Books before = Now();
    const Answer answer = Buy(buyer, purchase.cart, {{"o_payid", purchase.payment}});
    if (!answer.Has("下单成功")) {
      ExpectErrorPage(answer);
      EXPECT_EQ(Now(), before);
      EXPECT_EQ(buyer.Cookie(kCartCookie), purchase.cart);
      return false;
    }
    const DbRow order = LastOrder();
    EXPECT_THAT(answer.text, HasSubstr("订单号 <b>" + order.Text("d_orderid") + "</b>"));
    EXPECT_EQ(buyer.Cookie(kCartCookie), "");
    Books expected = before;
    expected.orders += 1;
    expected.lines += purchase.lines;
    expected.serial += 1;
    if (order.Int("d_paytype") == kPayPrepaid) {
      expected.paid_orders += 1;
      expected.ledger_rows += 1;
      expected.balance -= order.Amount("d_totalmoney");
      expected.cards_sold += purchase.cards;
      expected.card_stock -= purchase.cards;
      expected.points += order.Int("d_givewbnum");
    }
    EXPECT_EQ(Now(), expected);
    if (order.Int("d_paytype") == kPayOnline) unpaid_.push_back(order);
    return true;
  }

  // Sends the gateway's genuine return for the oldest order still unpaid. Tells whether it was
  // booked, after checking that it was booked whole or not at all.
  bool ReturnPayment() {
    const DbRow order = unpaid_.front();
    const std::string online = order.Text("d_onlineorderno");
    const std::string amount = order.Amount("d_totalmoney").ToFixed();
    const std::string signature = ToUpper(HashMd5(online + "20" + amount + "0k3y"));
    const Books before = Now();
    const Answer answer =
        shop.Visitor().PostBody("PayOk.asp", "application/x-www-form-urlencoded",
                                "v_oid=" + online + "&v_pstatus=20&v_amount=" + amount +
                                    "&v_moneytype=0&v_md5str=" + signature);
    if (!answer.Has("支付成功")) {
      ExpectErrorPage(answer);
      EXPECT_EQ(Now(), before);
      return false;
    }
    Books expected = before;
    expected.paid_orders += 1;
    expected.ledger_rows += 2;  // the deposit and the spending
    expected.points += order.Int("d_givewbnum");
    EXPECT_EQ(Now(), expected);
    unpaid_.pop_front();
    return true;
  }

  Browser bob = shop.Member(shop.AddMember("bob", {{"d_rmbbalance", Yuan(100000)}}));
  std::deque<DbRow> unpaid_;  // gateway orders, oldest first
};

TEST_F(FullDiskCheckout, StoresWholeOrNotAtAllAndSellsAgainOnceThereIsRoom) {
  bool full = false;
  int refused_orders = 0;
  int refused_returns = 0;
  for (int round = 0; refused_orders + refused_returns < 8 && round < 500 && !HasFailure();
       ++round) {
    full = full || !disk.Take(256 << 10);
    refused_orders += !Place(kPurchases[round % std::size(kPurchases)]);
    // A few stay unpaid, for their returns to arrive once orders no longer fit.
    if (unpaid_.size() > 3 || (refused_orders > 0 && !unpaid_.empty())) {
      refused_returns += !ReturnPayment();
    }
  }
  EXPECT_TRUE(full);
  EXPECT_GT(refused_orders, 0);
  EXPECT_GT(refused_returns, 0);

  disk.Free();
  for (const Purchase& purchase : kPurchases) EXPECT_TRUE(Place(purchase)) << purchase.what;
  while (!unpaid_.empty()) ASSERT_TRUE(ReturnPayment());
  EXPECT_THAT(shop.Column(Sql("pragma integrity_check")), ElementsAre("ok"));
}

TEST(UncountedViews, LeaveThePagesShown) {
  if (TestPostgres()) GTEST_SKIP() << "the failing write is made with SQLite's trigger";
  TestShop shop({.with_sample = true});
  for (const char* table : {"Kestrune_Product", "Kestrune_Article"}) {
    shop.db().connection().Run(fmt::format("create trigger {0}_full before update of d_clicktimes"
                                           " on {0} begin select raise(abort, 'disk full'); end",
                                           table),
                               {});
  }
  Browser visitor = shop.Visitor();
  EXPECT_EQ(visitor.Get("?t=productdetail&productid=1").status, 200);
  EXPECT_EQ(visitor.Get("?t=articledetail&articleid=1").status, 200);
}

class StoppedServer : public CheckoutTest {
 protected:
  void SetUp() override {
    if (!TestPostgres()) GTEST_SKIP() << "a file does not go away";
  }

  // Turns new connections to the shop's database away, and ends those that are open; or lets them
  // in again.
  void Admit(bool allowed) {
    shop.db().Release();  // the test's own connection, which would be ended too
    const std::string& name = shop.database().name();
    server_->Run("alter database " + name + " allow_connections " + (allowed ? "true" : "false"),
                 {});
    server_->Run("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = ?",
                 {name});
  }

 private:
  const std::unique_ptr<DbConnection> server_ =
      TestPostgres() ? ConnectToPostgres(*TestPostgres()) : nullptr;
};

TEST_F(StoppedServer, AnswersChangesWithTheErrorPageAndServesOnceItIsBack) {
  AddGoods("杯", Yuan(10));
  Admit(false);
  ExpectErrorPage(admin.Post("?m=admin_friendlink&action=save", Link("甲")));
  ExpectErrorPage(admin.Get("?m=admin_friendlink"));
  ExpectErrorPage(Buy(visitor, "1B0BB1B0"));
  EXPECT_EQ(visitor.Cookie(kCartCookie), "1B0BB1B0");

  Admit(true);
  EXPECT_THAT(admin.Post("?m=admin_friendlink&action=save", Link("乙")).text,
              HasSubstr("新增成功！"));
  EXPECT_THAT(Buy(visitor, "1B0BB1B0").text, HasSubstr("下单成功"));
  EXPECT_EQ(visitor.Cookie(kCartCookie), "");
  EXPECT_THAT(shop.Column(Sql("select d_name from Kestrune_Link")), ElementsAre("乙"));
  EXPECT_EQ(shop.Count("Kestrune_Order"), 1);
}

}  // namespace
}  // namespace kestrune
