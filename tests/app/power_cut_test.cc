// The real program, killed without warning while members buy, a gateway reports payments and the
// console settles orders. After each restart the shop must hold everything that it confirmed.
//
// KESTRUNE_POWER_CUTS sets the number of kills; a few run with the tests. A killed process leaves
// what it wrote in the kernel's cache, so a missing sync goes unseen: scripts/power-cuts runs the
// program in a virtual machine instead, whose power it cuts, by naming itself in
// KESTRUNE_POWER_CUT_MACHINE.
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <latch>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "app/program.h"
#include "core/md5.h"
#include "core/orders.h"
#include "platform/regex.h"
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr int kMembers = 6;
constexpr char kCardsAndACup[] = "1B0BB2B0A2B0BB1B0";
constexpr char kBalancePayment[] = "0-0";
constexpr char kGatewayPayment[] = "2-1";
constexpr char kOfflinePayment[] = "1-1";
constexpr char kGatewayKey[] = "k3y";
constexpr char kSaved[] = "修改订单信息成功";

int PowerCuts() {
  const char* count = std::getenv("KESTRUNE_POWER_CUTS");
  return count ? std::atoi(count) : 3;
}

std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return "";
  const std::size_t from = start + before.size();
  const std::size_t end = text.find(after, from);
  return end == std::string::npos ? "" : text.substr(from, end - from);
}

// Runs `command` to its end, which must be a success.
void Run(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + Join(command, " "));
  }
}

// A loopback port that was free a moment ago.
int FreePort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(socket, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  close(socket);
  return ntohs(address.sin_port);
}

// Serves the shop's site until its power is cut.
class Server {
 public:
  virtual ~Server() = default;

  // Takes the shop's site, which no one else uses from then on.
  virtual void Place(const std::string& site) = 0;
  // Starts serving, or gives up: then output() says why.
  virtual void Start() = 0;
  virtual bool running() const = 0;
  virtual std::string output() const = 0;
  virtual std::string address() const = 0;
  virtual void Cut() = 0;
  // Leaves in the site's folder and database what the server holds, for the test to look at.
  virtual void Show() {}
  // The program's exit status, after it was asked to stop.
  virtual int Finish() = 0;
};

// The program as a process of this machine, which the cut kills.
class Process : public Server {
 public:
  void Place(const std::string& site) override { site_ = site; }
  void Start() override { program_ = std::make_unique<Program>(site_, "127.0.0.1:0"); }
  bool running() const override { return program_ != nullptr; }
  std::string output() const override { return program_->output; }
  std::string address() const override { return program_->address(); }
  void Cut() override { program_->Kill(); }
  int Finish() override { return program_->Finish(); }

 private:
  std::string site_;
  std::unique_ptr<Program> program_;
};

// The program inside a virtual machine, the site on a disk of its own. The cut ends the machine,
// and with it all that the guest's kernel had not yet written to the disk. `script` packs the site
// onto the disk, boots the machine on a loopback port and unpacks the site again.
//
// With KESTRUNE_POWER_CUT_POSTGRES the machine runs the database too, on a second disk, from before
// the shop is made: the test reaches it through a forwarded port that KESTRUNE_TEST_POSTGRES names.
class Machine : public Server {
 public:
  explicit Machine(std::string script) : script_(std::move(script)) {
    if (!std::getenv("KESTRUNE_POWER_CUT_POSTGRES")) return;
    database_port_ = FreePort();
    Start();
    setenv("KESTRUNE_TEST_POSTGRES", ("127.0.0.1:" + std::to_string(database_port_)).c_str(), 1);
  }

  void Place(const std::string& site) override {
    if (machine_) Stop();
    site_ = site;
    Run({script_, "machine", "pack", site_});
  }

  void Start() override {
    port_ = FreePort();
    std::vector<std::string> command = {script_, "machine", "boot", std::to_string(port_)};
    if (database_port_) command.push_back(std::to_string(database_port_));
    machine_ = std::make_unique<Program>(command);
  }
  bool running() const override { return machine_ != nullptr; }
  std::string output() const override { return machine_->output; }
  std::string address() const override { return "127.0.0.1:" + std::to_string(port_); }
  void Cut() override {
    machine_->Kill();
    machine_.reset();
  }

  // Stops the program and the machine, and copies the site's data out of the disk. The database
  // server needs neither.
  void Show() override {
    if (database_port_) return;
    status_ = Stop();
    Run({script_, "machine", "unpack", site_});
  }

  // The database server runs on, for the test's own connection.
  int Finish() override {
    const int status = machine_ ? Stop() : status_;
    if (database_port_) Start();
    return status;
  }

 private:
  int Stop() {
    machine_->Say("stop\n");
    machine_->Wait();
    const std::string status = Between(machine_->Log(), "kestrune exited with ", "\n");
    machine_.reset();
    return status.empty() ? -1 : std::atoi(status.c_str());
  }

  const std::string script_;
  std::string site_;
  int port_ = 0;
  int database_port_ = 0;
  std::unique_ptr<Program> machine_;
  int status_ = -1;
};

const char* MachineScript() { return std::getenv("KESTRUNE_POWER_CUT_MACHINE"); }

std::unique_ptr<Server> MakeServer() {
  if (MachineScript()) return std::make_unique<Machine>(MachineScript());
  return std::make_unique<Process>();
}

// What the program confirmed to its clients, which every restart must keep.
struct Confirmed {
  // Records that the order now stands in one of these states.
  void Expect(const std::string& number, std::set<std::int64_t> states) {
    const std::lock_guard lock(mutex);
    orders[number] = std::move(states);
  }

  std::mutex mutex;
  std::map<std::string, std::set<std::int64_t>> orders;  // by number, placed for sure
  int payments = 0;
  int settlements = 0;
};

// The consignee, as the order form sends it and as the console's order page does.
const UrlParameters kOrderForm = {{"o_rname", "张三"},       {"o_raddress", "北京"},
                                  {"o_rpostcode", "100000"}, {"o_remail", "z@example.com"},
                                  {"o_rtel", "123"},         {"o_deliverid", 1},
                                  {"o_invoiceflag", 0}};
const UrlParameters kOrderPage = {
    {"d_receiver", "张三"},          {"d_receiveaddress", "北京"},
    {"d_receivepostcode", "100000"}, {"d_receiveemail", "z@example.com"},
    {"d_receivetel", "123"},         {"d_memo", ""}};

// Clients of one run of the program, busy until Stop.
class Load {
 public:
  Load(const std::string& address, Confirmed& confirmed, unsigned seed)
      : address_(address), confirmed_(confirmed), ready_(kMembers + 3) {
    for (int i = 0; i <= kMembers; ++i) {
      threads_.emplace_back([this, i, seed] { Buy(i, seed + i); });
    }
    threads_.emplace_back([this] { Settle(); });
  }

  ~Load() { Stop(); }

  // Blocks until every client has logged in, or found the program gone.
  void AwaitReady() { ready_.arrive_and_wait(); }

  void Stop() {
    stop_ = true;
    threads_.clear();
  }

 private:
  // Member 0 is a guest, who has no balance to pay from.
  void Buy(int member, unsigned seed) {
    LoopbackBrowser buyer(address_, "index.asp");
    if (member > 0) {
      buyer.Post("?t=logincheck",
                 {{"username", "m" + std::to_string(member)}, {"userpwd", kTestPassword}});
    }
    ready_.count_down();
    std::minstd_rand random(seed);
    while (!stop_) {
      const int kind = member == 0 ? 0 : static_cast<int>(random() % 3);
      const char* payment = std::array{kGatewayPayment, kBalancePayment, kOfflinePayment}[kind];
      UrlParameters form = kOrderForm;
      form.emplace_back("o_payid", payment);
      buyer.SetCookie("Kestrune_Cart", kCardsAndACup);
      const Answer placed = buyer.Post("?t=orderok", form);
      const std::string number = Between(placed.text, "订单号 <b>", "</b>");
      if (number.empty()) continue;
      confirmed_.Expect(number, {payment == kBalancePayment ? kOrderPaid : kOrderNew});
      if (payment == kGatewayPayment) Pay(placed.text, number, random() % 2 == 0);
      if (payment == kOfflinePayment) {
        const std::lock_guard lock(mutex_);
        offline_.insert(number);
      }
    }
  }

  // Sends the gateway's genuine return, and sometimes a copy of it at the same time.
  void Pay(const std::string& page, const std::string& number, bool twice) {
    const std::string online = Between(page, "name='v_oid' value=\"", "\"");
    const std::string amount = Between(page, "name='v_amount' value=\"", "\"");
    const std::string signature = ToUpper(HashMd5(online + "20" + amount + "0" + kGatewayKey));
    const std::string fields = "v_oid=" + online + "&v_pstatus=20&v_amount=" + amount +
                               "&v_moneytype=0&v_md5str=" + signature;
    confirmed_.Expect(number, {kOrderNew, kOrderPaid});
    const auto send = [&] {
      LoopbackBrowser gateway(address_, "PayOk.asp");
      if (gateway.PostBody("/PayOk.asp", fields).status != 200) return;
      confirmed_.Expect(number, {kOrderPaid});
      const std::lock_guard lock(confirmed_.mutex);
      ++confirmed_.payments;
    };
    if (!twice) return send();
    std::jthread copy(send);
    send();
  }

  // Takes this run's offline orders as paid, and cancels them again, which refunds the member.
  void Settle() {
    LoopbackBrowser admin(address_, "admin.asp");
    admin.Get("?action=check&usercode=admin&password=" + std::string(kTestPassword));
    ready_.count_down();
    const Regex link("orderid=(\\d+)'>([^<]*)</a>");
    std::map<std::string, std::int64_t> states;  // as last answered
    while (!stop_) {
      const std::string list = admin.Get("?m=admin_order").text;
      for (const RegexMatch& match : link.FindAll(list)) {
        const std::string number(match.groups[1]);
        {
          const std::lock_guard lock(mutex_);
          if (stop_ || !offline_.contains(number)) continue;
        }
        const std::int64_t from = states.try_emplace(number, kOrderNew).first->second;
        if (from == kOrderCancelled) continue;
        const std::int64_t to = from == kOrderNew ? kOrderPaid : kOrderCancelled;
        UrlParameters form = kOrderPage;
        form.insert(form.end(), {{"d_state", to}, {"hiddenstate", from}});
        confirmed_.Expect(number, {from, to});
        const Answer saved =
            admin.Post("?m=admin_order&action=setflag&id=" + std::string(match.groups[0]), form);
        if (!saved.Has(kSaved)) {
          states[number] = kOrderCancelled;  // in doubt: left alone
          continue;
        }
        confirmed_.Expect(number, {to});
        states[number] = to;
        const std::lock_guard lock(confirmed_.mutex);
        ++confirmed_.settlements;
      }
    }
  }

  const std::string address_;
  Confirmed& confirmed_;
  std::latch ready_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::set<std::string> offline_;  // numbers of this run's orders to be paid offline
  std::vector<std::jthread> threads_;
};

class PowerCut : public ::testing::Test {
 protected:
  PowerCut() {
    const std::int64_t goods = shop.AddProductClass("百货");
    shop.AddProduct("卡", Yuan(5),
                    {{"d_classid", goods}, {"d_entityflag", 0}, {"d_stock", kCards}});
    shop.AddProduct("杯", Yuan(10), {{"d_classid", goods}});
    Transaction tx(shop.db());
    for (int card = 1; card <= kCards; ++card) {
      shop.db().Insert("Kestrune_ProductVirtual",
                       {{"d_productid", 1}, {"d_memo", "卡-" + std::to_string(card)}});
    }
    shop.db().Update("Kestrune_PayOnline", 1,
                     {{"d_enabledflag", 1}, {"d_code", "1001"}, {"d_encryptcode", kGatewayKey}});
    tx.Commit();
    for (int member = 1; member <= kMembers; ++member) {
      shop.AddMember("m" + std::to_string(member), {{"d_rmbbalance", kStartingBalance}});
    }
  }

  void ExpectSound() {
    if (shop.db().address().engine == DbEngine::kSqlite) {
      EXPECT_THAT(shop.Column(Sql("pragma integrity_check")), ElementsAre("ok"));
    }
    ExpectConfirmedOrders();
    ExpectBalancesOfTheirLedgers();
    ExpectOneOwnerPerCard();
  }

  // Whole: an order has both its lines, and a line its order.
  void ExpectConfirmedOrders() {
    std::map<std::string, std::int64_t> states;
    for (const DbRow& order : shop.db().Query("select d_orderid, d_state from Kestrune_Order")) {
      states[order.Text("d_orderid")] = order.Int("d_state");
    }
    std::vector<std::string> lost;
    for (const auto& [number, expected] : confirmed.orders) {
      if (!states.contains(number)) {
        lost.push_back(number);
        continue;
      }
      EXPECT_TRUE(expected.contains(states[number])) << number << " is in " << states[number];
    }
    EXPECT_THAT(lost, IsEmpty()) << lost.size() << " of " << confirmed.orders.size()
                                 << " confirmed orders are lost";
    EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_Order o where 2 <> (select count(*)"
                            " from Kestrune_OrderDetail l where l.d_orderid = o.d_id)"),
              0);
    EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_OrderDetail l where not exists"
                            " (select 1 from Kestrune_Order o where o.d_id = l.d_orderid)"),
              0);
    // An order paid from the balance is placed paid or not at all.
    EXPECT_EQ(
        shop.db().Int("select count(*) from Kestrune_Order where d_paytype = ? and d_state = ?",
                      kPayPrepaid, kOrderNew),
        0);
    // The gateway's copy of a return is booked once.
    EXPECT_THAT(shop.Column(Sql("select d_reason from Kestrune_Account where d_type = 1"
                                " group by d_reason having count(*) > 1")),
                IsEmpty());
  }

  void ExpectBalancesOfTheirLedgers() {
    for (int member = 1; member <= kMembers; ++member) {
      const std::string name = "m" + std::to_string(member);
      const DbRow ledger = shop.db()
                               .First(
                                   "select coalesce(sum(d_add), 0) as added,"
                                   " coalesce(sum(d_minus), 0) as removed"
                                   " from Kestrune_Account where d_username = ?",
                                   name)
                               .value();
      const Money balance = shop.Balance(name);
      EXPECT_EQ(balance, kStartingBalance + ledger.Amount("added") - ledger.Amount("removed"))
          << name;
      const std::optional<DbRow> last = shop.db().First(
          "select d_balance from Kestrune_Account where d_username = ? order by d_id desc limit 1",
          name);
      if (last) {
        EXPECT_EQ(last->Amount("d_balance"), balance) << name;
      }
    }
  }

  // A sent card line has as many cards as it asked for, a card one order or none, and the stock
  // counts the cards left.
  void ExpectOneOwnerPerCard() {
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> asked, given;
    for (const DbRow& line : shop.db().Query(
             "select d_orderid, d_productid, sum(d_productnum) as n from Kestrune_OrderDetail"
             " where d_entityflag = 0 and d_sendflag = 1 group by d_orderid, d_productid")) {
      asked[{line.Int("d_orderid"), line.Int("d_productid")}] = line.Int("n");
    }
    for (const DbRow& cards :
         shop.db().Query("select d_orderid, d_productid, count(*) as n from Kestrune_ProductVirtual"
                         " where d_orderid <> 0 group by d_orderid, d_productid")) {
      given[{cards.Int("d_orderid"), cards.Int("d_productid")}] = cards.Int("n");
    }
    EXPECT_EQ(asked, given);
    EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_ProductVirtual"
                            " where (d_saleflag = 0) <> (d_orderid = 0)"),
              0);
    const std::int64_t sold =
        shop.db().Int("select count(*) from Kestrune_ProductVirtual where d_saleflag <> 0");
    EXPECT_EQ(shop.Row("Kestrune_Product", 1).Int("d_stock"), kCards - sold);
  }

  const int cuts = PowerCuts();
  const int kCards = (MachineScript() ? 400 : 60) * cuts + 40;
  const Money kStartingBalance = Yuan(100000);
  const std::unique_ptr<Server> server =
      MakeServer();  // before the shop, whose database it may hold
  TestShop shop;
  Confirmed confirmed;
};

TEST_F(PowerCut, LosesNothingThatWasConfirmed) {
  const std::string site = shop.folder().path();
  shop.Close();
  std::mt19937 random(std::random_device{}());
  server->Place(site);
  // A machine is emulated, and slow to boot: it gets longer to work before each cut.
  const int window = MachineScript() ? 3000 : 300;
  // A slow build may cut before the console has settled anything: then it cuts a few more times, so
  // that every kind of work is known to have been under way.
  const auto all_kinds_seen = [&] { return confirmed.payments > 0 && confirmed.settlements > 0; };
  int cut = 0;
  for (; cut < cuts || (!all_kinds_seen() && cut < cuts + 20); ++cut) {
    if (!server->running()) server->Start();
    ASSERT_THAT(server->output(), HasSubstr("is serving"));
    {
      Load load(server->address(), confirmed, random());
      load.AwaitReady();
      std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % window));
      server->Cut();
      load.Stop();
    }
    server->Start();
    ASSERT_THAT(server->output(), HasSubstr("is serving")) << "after cut " << cut;
    EXPECT_EQ(LoopbackBrowser(server->address(), "index.asp").Get("/").status, 200);
    server->Show();
    shop.Restart();
    ExpectSound();
    shop.Close();
    if (HasFailure()) FAIL() << "after cut " << cut;
  }
  EXPECT_EQ(server->Finish(), 0);
  std::printf("%d cuts: %zu orders confirmed, %d payments and %d settlements\n", cut,
              confirmed.orders.size(), confirmed.payments, confirmed.settlements);
  EXPECT_GT(confirmed.payments, 0);
  EXPECT_GT(confirmed.settlements, 0);
  shop.Restart();
}

}  // namespace
}  // namespace kestrune
