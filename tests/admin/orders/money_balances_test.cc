// Whatever the order of shopping, payment returns and console work, and however often a form or a
// notice arrives, a member's prepaid balance is the sum of their money ledger, and each ledger
// row's balance is the sum up to that row.

#include <map>
#include <random>
#include <sstream>

#include "checkout/checkout_fixture.h"
#include "core/md5.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// A gateway's notice that the shop has been paid, waiting to be delivered (perhaps twice).
struct PendingReturn {
  std::string number;
  std::string amount;
};

class MoneyBalances : public CheckoutTest {
 protected:
  MoneyBalances() {
    EnableGateway(1);
    shop.SetPage("orderok", "orderok", "{payform}");
    AddGoods("杯", Yuan("12.5"));
    AddGoods("壶", Yuan("80.25"));
    for (const char* name : {"ann", "bob", "cid"}) {
      names.push_back(shop.AddMember(name));
      members.push_back(shop.Member(name));
    }
  }

  // Remembers the gateway form in `answer`, whose return will come later.
  void AwaitReturn(const Answer& answer) {
    const auto field = [&](const char* name) -> std::string {
      const std::vector<RegexMatch> found =
          Regex(std::string("name='") + name + "' value=\"([^\"]*)\"").FindAll(answer.text);
      if (found.empty()) return "";
      return std::string(found.front().groups[0]);
    };
    if (!field("v_oid").empty()) returns.push_back({field("v_oid"), field("v_amount")});
  }

  // Signed as the gateway signs it, and sent without the buyer's cookies.
  void DeliverReturn(const PendingReturn& paid) {
    const std::string signed_text = paid.number + "20" + paid.amount + "0";
    shop.Visitor().PostBody("PayOk.asp", "application/x-www-form-urlencoded",
                            "v_oid=" + paid.number + "&v_pstatus=20&v_amount=" + paid.amount +
                                "&v_moneytype=0&v_md5str=" + ToUpper(HashMd5(signed_text + "k3y")));
  }

  // Moves one of the member orders to another state, from what the page shows or from a stale
  // page now and then.
  void ChangeOrderState(std::mt19937& random) {
    const DbRecordset orders =
        shop.db().Query("select * from Kestrune_Order where d_username <> '' order by d_id");
    if (orders.empty()) return;
    const DbRow& order = orders[random() % orders.size()];
    UrlParameters form;
    for (const char* field : {"d_receiver", "d_receiveemail", "d_receivetel", "d_receivepostcode",
                              "d_receiveaddress", "d_memo"}) {
      form.emplace_back(field, order[field]);
    }
    const std::int64_t shown = random() % 5 == 0 ? random() % 8 : order.Int("d_state");
    form.emplace_back("hiddenstate", shown);
    form.emplace_back("d_state", static_cast<std::int64_t>(random() % 8));
    const std::string address = "?m=admin_order&action=setflag&id=" + std::to_string(order.id());
    InParallel(Senders(random), [&] { admin.Post(address, form); });
  }

  // Now and then a form or a notice arrives several times at once.
  static int Senders(std::mt19937& random) { return random() % 4 == 0 ? 4 : 1; }

  void RunStep(std::mt19937& random) {
    const std::size_t who = random() % members.size();
    Browser& member = members[who];
    const std::string cart =
        std::to_string(1 + random() % 2) + "B0BB" + std::to_string(1 + random() % 3) + "B0";
    const std::string amount = std::to_string(1 + random() % 300) + "." +
                               std::to_string(random() % 10) + std::to_string(random() % 10);
    switch (random() % 7) {
      case 0:
        Buy(member, cart, {{"o_payid", "0-0"}});
        break;
      case 1:
        AwaitReturn(Buy(member, cart, {{"o_payid", "2-1"}}));
        break;
      case 2:
        AwaitReturn(Deposit(member, 1, amount.c_str()));
        break;
      case 3:
        if (!returns.empty()) {
          const std::size_t chosen = random() % returns.size();
          InParallel(Senders(random), [&] { DeliverReturn(returns[chosen]); });
          // Some gateways call back more than once.
          if (random() % 3 != 0) returns.erase(returns.begin() + chosen);
        }
        break;
      case 4: {
        member.Post("?t=memberremit&action=save",
                    {{"d_type", "银行汇款"}, {"d_amount", amount}, {"d_truename", "张三"}});
        const std::int64_t notice = shop.db().Int("select max(d_id) from Kestrune_Remit");
        InParallel(Senders(random), [&] {
          admin.Post("?m=admin_remit&action=check", {{"selectdel", notice}});
        });
        break;
      }
      case 5:
        admin.Post("?m=admin_prepayadd&action=save",
                   {{"d_usertype", 1},
                    {"d_name", names[who]},
                    {"d_money", (random() % 3 ? "" : "-") + amount},
                    {"d_type", random() % 2 ? 2 : 101},
                    {"d_reason", "手动"}});
        break;
      default:
        ChangeOrderState(random);
    }
    shop.clock.Advance(1 + random() % 90);
  }

  // Each member's ledger rows, in order, with the balance each row states beside the sum so far.
  std::string Disagreements() {
    std::ostringstream out;
    for (const std::string& name : names) {
      Money sum;
      for (const DbRow& row : shop.db().Query(
               "select * from Kestrune_Account where d_username = ? order by d_id", name)) {
        sum += row.Amount("d_add") - row.Amount("d_minus");
        if (row.Amount("d_balance") != sum) {
          out << name << " row " << row.id() << " (" << row.Text("d_reason") << ") states "
              << row.Amount("d_balance").ToString() << ", the rows add up to " << sum.ToString()
              << "\n";
        }
      }
      if (shop.Balance(name) != sum) {
        out << name << " holds " << shop.Balance(name).ToString() << ", the ledger says "
            << sum.ToString() << "\n";
      }
    }
    return out.str();
  }

  // Every payment is booked once: a gateway's return books once, however often it comes, a
  // notice is credited once, and the console's debits and refunds of an order take turns.
  std::string DoubleBookings() {
    std::ostringstream out;
    for (const DbRow& row : shop.db().Query(
             "select d_reason, count(*) as times from Kestrune_Account"
             " where d_reason like '订单号为：%' group by d_reason having count(*) > 1")) {
      out << row.Text("d_reason") << " booked " << row.Text("times") << " times\n";
    }
    const DbRow notices = shop.db().Query(
        "select count(*) as n, sum(d_amount) as amount from Kestrune_Remit where d_checkflag = 1")
                              [0];
    const DbRow credits = shop.db().Query(
        "select count(*) as n, sum(d_add) as amount from Kestrune_Account"
        " where d_reason = '汇款审核通过增加'")[0];
    if (notices.Int("n") != credits.Int("n") ||
        notices.Amount("amount") != credits.Amount("amount")) {
      out << notices.Text("n") << " notices approved, " << credits.Text("n") << " credited\n";
    }
    std::map<std::string, std::string> last_settlement;  // by order number
    for (const DbRow& row :
         shop.db().Query("select d_reason from Kestrune_Account where d_reason like '消费：%'"
                         " or d_reason like '退款：%' order by d_id")) {
      const std::string reason = row.Text("d_reason");
      const std::string kind = reason.substr(0, reason.find("："));
      const std::string number = reason.substr(reason.find("（"));
      if (last_settlement[number] == kind) out << kind << " twice in a row for " << number << "\n";
      last_settlement[number] = kind;
    }
    return out.str();
  }

  std::vector<std::string> names;
  std::vector<Browser> members;
  std::vector<PendingReturn> returns;
};

TEST_F(MoneyBalances, EqualTheirLedgersAfterAnyMixOfShoppingReturnsAndConsoleWork) {
  std::mt19937 random(20240315);
  for (int step = 1; step <= 160; ++step) {
    RunStep(random);
    const std::string wrong = Disagreements();
    ASSERT_EQ(wrong, "") << "after step " << step;
  }
  EXPECT_EQ(DoubleBookings(), "");
  // The mix did reach every kind of booking.
  for (const char* reason :
       {"%消费记录", "%网上支付入账", "%网上预付记录", "汇款审核通过增加", "消费：%", "退款：%"}) {
    EXPECT_GT(shop.db().Int("select count(*) from Kestrune_Account where d_reason like ?", reason),
              0)
        << reason;
  }
  EXPECT_GT(shop.db().Int("select count(*) from Kestrune_Account where d_operator = 'admin'"), 0);
}

}  // namespace
}  // namespace kestrune
