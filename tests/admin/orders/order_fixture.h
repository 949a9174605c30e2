// A shop with member orders to work on. Mail goes to the recording mailer.
#pragma once

#include <string>
#include <vector>

#include "core/orders.h"
#include "platform/regex.h"
#include "support/test_shop.h"

namespace kestrune {

// Base for the order tests. The helpers write rows straight into the database to set up a state,
// while Save() and Listed() go through the admin pages, so the code under test is reached by
// requests.
class OrderTest : public ShopTest {
 protected:
  // The detail page prints this currency name, as in "金币支付：50".
  OrderTest() { shop.SetConfig({{"d_selectedmailflag", 1}, {"d_wbname", "金币"}}); }

  // Total 120, payment fee 2, 50 points used and 10 given; the number is "N" and the d_id.
  std::int64_t AddOrder(const std::string& member, OrderState state, const Fields& fields = {}) {
    // The amounts belong together: settlement tests charge 120 less the fee of 2, which is 118 in
    // money, plus 50 points, and then credit 10 points. Changing one default shifts the figures
    // expected there.
    Fields row = {{"d_username", member},
                  {"d_state", state},
                  {"d_totalmoney", Yuan(120)},
                  {"d_productmoney", Yuan(110)},
                  {"d_payfee", Yuan(2)},
                  {"d_usewb", 50},
                  {"d_givewbnum", 10},
                  {"d_receiver", "张三"},
                  {"d_receiveemail", "buyer@example.com"},
                  {"d_receivetel", "123"},
                  {"d_receivepostcode", "100000"},
                  {"d_receiveaddress", "北京"},
                  {"d_addtime", shop.clock.Now()}};
    // The default number contains the generated d_id, so the row has to be inserted before the
    // number can be written. An order given its own d_orderid keeps it.
    const std::int64_t id = shop.db().Insert("Kestrune_Order", Merged(row, fields));
    if (!HasField(fields, "d_orderid")) {
      shop.db().Update("Kestrune_Order", id, {{"d_orderid", "N" + std::to_string(id)}});
    }
    return id;
  }

  // A physical line unless `fields` say otherwise.
  std::int64_t AddLine(std::int64_t order, std::int64_t product, int quantity, Money price,
                       const Fields& fields = {}) {
    // Here d_orderid holds the order's d_id, whereas in Kestrune_Order the column of that name
    // holds the visible number such as "N1".
    return shop.db().Insert("Kestrune_OrderDetail",
                            Merged({{"d_orderid", order},
                                    {"d_productid", product},
                                    {"d_productname", "商品" + std::to_string(product)},
                                    {"d_productnum", quantity},
                                    {"d_price", price},
                                    {"d_entityflag", 1}},
                                   fields));
  }

  // A card product with the cards NAME-1 to NAME-n in its stock, and a card line of it.
  std::int64_t AddCardGoods(const std::string& name, int cards) {
    // The stock counter is set to the number of card rows created below, so both agree at the
    // start and a send can be checked against either.
    const std::int64_t id =
        shop.AddProduct(name, Yuan(10), {{"d_entityflag", 0}, {"d_stock", cards}});
    for (int i = 1; i <= cards; ++i) {
      shop.db().Insert(
          "Kestrune_ProductVirtual",
          {{"d_productid", id}, {"d_memo", shop.SealCard(name + "-" + std::to_string(i))}});
    }
    return id;
  }
  std::int64_t AddCardLine(std::int64_t order, std::int64_t product, int quantity) {
    // An unsent line: d_entityflag 0 replaces the 1 that AddLine() would give.
    return AddLine(order, product, quantity, Yuan(10), {{"d_entityflag", 0}, {"d_sendflag", 0}});
  }

  // The order's page as it stands, sent with `changes`.
  UrlParameters Form(std::int64_t order, const UrlParameters& changes = {}) {
    // The form is a snapshot. Its hiddenstate is the state stored at this moment, so a form built
    // before another save carries an outdated state; the replay tests use this.
    const DbRow row = shop.Row("Kestrune_Order", order);
    UrlParameters form;
    for (const char* field : {"d_receiver", "d_receiveemail", "d_receivetel", "d_receivepostcode",
                              "d_receiveaddress", "d_memo", "d_state"}) {
      form.emplace_back(field, row[field]);
    }
    form.emplace_back("hiddenstate", row["d_state"]);
    for (const auto& change : changes) {
      // A change replaces the field of the same name instead of adding a second one. Changing
      // d_state leaves hiddenstate as stored, just as when an administrator picks a new state on
      // the page.
      std::erase_if(form, [&](const auto& old) { return old.first == change.first; });
      form.push_back(change);
    }
    return form;
  }

  Answer Save(std::int64_t order, const UrlParameters& form) {
    return admin.Post("?m=admin_order&action=setflag&id=" + std::to_string(order), form);
  }
  // Builds a fresh form on each call, so hiddenstate matches the stored state and successive calls
  // can walk an order through several states.
  Answer SaveState(std::int64_t order, std::int64_t state) {
    return Save(order, Form(order, {{"d_state", state}}));
  }

  std::int64_t State(std::int64_t order) {
    return shop.Row("Kestrune_Order", order).Int("d_state");
  }

  // Each money ledger row as "type +add -minus =balance member reason operator".
  std::vector<std::string> Ledger() {
    // A payment of 118 that empties bob's balance reads "101 +0 -118 =0 bob 消费：订单号（N1） auto".
    std::vector<std::string> rows;
    for (const DbRow& row : shop.db().Query("select * from Kestrune_Account order by d_id")) {
      rows.push_back(row.Text("d_type") + " +" + row.Amount("d_add").ToString() + " -" +
                     row.Amount("d_minus").ToString() + " =" + row.Amount("d_balance").ToString() +
                     " " + row.Text("d_username") + " " + row.Text("d_reason") + " " +
                     row.Text("d_operator"));
    }
    return rows;
  }

  // The member's money and points: "balance spent | credited spent spendable".
  std::string Figures(const std::string& member) {
    const DbRow row = shop.MemberRow(member);
    return row.Amount("d_rmbbalance").ToString() + " " + row.Amount("d_rmbused").ToString() +
           " | " + row.Text("d_wb") + " " + row.Text("d_wbused") + " " + row.Text("d_wbbalance");
  }

  // The order numbers that the list shows, in its order.
  std::vector<std::string> Listed(const std::string& query = "") {
    std::vector<std::string> numbers;
    const std::string page = admin.Get("?m=admin_order" + query).text;
    // An order's number and its "查看明细" link both point to the order id and match the pattern.
    // Dropping the latter leaves the numbers in page order.
    for (const RegexMatch& match : Regex("orderid=\\d+'>([^<]*)</a>").FindAll(page)) {
      if (match.groups[0] != "查看明细") numbers.emplace_back(match.groups[0]);
    }
    return numbers;
  }

 private:
  // `row` is taken by value, so the caller's defaults stay as they are. Removing the old entry
  // first keeps each column from appearing twice in the insert; if `changes` repeats a name, the
  // last one wins.
  static Fields Merged(Fields row, const Fields& changes) {
    for (const auto& change : changes) {
      std::erase_if(row, [&](const auto& old) { return old.first == change.first; });
      row.push_back(change);
    }
    return row;
  }

  static bool HasField(const Fields& fields, std::string_view name) {
    return std::ranges::any_of(fields, [&](const auto& field) { return field.first == name; });
  }
};

}  // namespace kestrune
