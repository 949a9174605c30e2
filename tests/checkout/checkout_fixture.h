// A shop with goods to buy. Its one delivery method costs 10 yuan up to 1 kg, then 5 per kg.
#pragma once

#include <string>

#include "support/test_shop.h"

namespace kestrune {

inline constexpr char kCartCookie[] = "Kestrune_Cart";

class CheckoutTest : public ShopTest {
 protected:
  using ShopTest::ShopTest;

  // The first product gets the id 1, the next 2, and so on.
  std::int64_t AddGoods(const std::string& name, Money price, Fields fields = {}) {
    fields.emplace_back("d_classid", goods_class);
    return shop.AddProduct(name, price, fields);
  }

  // A card product with the cards NAME-1, NAME-2 and so on, and two options.
  std::int64_t AddCardGoods(const std::string& name, Money price, int cards) {
    const std::int64_t id = AddGoods(name, price, {{"d_entityflag", 0}, {"d_col1", "a,b"}});
    for (int i = 1; i <= cards; ++i) {
      shop.db().Insert(
          "Kestrune_ProductVirtual",
          {{"d_productid", id}, {"d_memo", shop.SealCard(name + "-" + std::to_string(i))}});
    }
    return id;
  }

  void EnableGateway(std::int64_t id, Fields fields = {}) {
    fields.insert(fields.end(),
                  {{"d_enabledflag", 1}, {"d_code", "1001"}, {"d_encryptcode", "k3y"}});
    shop.db().Update("Kestrune_PayOnline", id, fields);
  }

  static UrlParameters With(UrlParameters form, const UrlParameters& changes) {
    for (const auto& change : changes) {
      std::erase_if(form, [&](const auto& field) { return field.first == change.first; });
      form.push_back(change);
    }
    return form;
  }

  static UrlParameters OrderForm(const UrlParameters& changes = {}) {
    return With({{"o_rname", "张三"},
                 {"o_raddress", "北京"},
                 {"o_rpostcode", "100000"},
                 {"o_remail", "z@example.com"},
                 {"o_rtel", "123"},
                 {"o_payid", "1-1"},
                 {"o_deliverid", 1},
                 {"o_invoiceflag", 0}},
                changes);
  }

  static Answer Buy(Browser& buyer, std::string_view cart, const UrlParameters& changes = {}) {
    buyer.SetCookie(kCartCookie, cart);
    return buyer.Post("?t=orderok", OrderForm(changes));
  }

  static Answer Deposit(Browser& member, std::int64_t gateway, const char* amount,
                        const UrlParameters& changes = {}) {
    return member.Post(
        "?t=memberprepayok",
        With({{"d_type", gateway}, {"d_amount", amount}, {"d_truename", "张三"}, {"d_tel", "123"}},
             changes));
  }

  std::int64_t State(std::int64_t order) {
    return shop.Row("Kestrune_Order", order).Int("d_state");
  }

  // Each row as "type +add -minus =balance reason".
  std::vector<std::string> Ledger() {
    std::vector<std::string> rows;
    for (const DbRow& row : shop.db().Query("select * from Kestrune_Account order by d_id")) {
      rows.push_back(row.Text("d_type") + " +" + row.Amount("d_add").ToString() + " -" +
                     row.Amount("d_minus").ToString() + " =" + row.Amount("d_balance").ToString() +
                     " " + row.Text("d_reason"));
    }
    return rows;
  }

  // The order that each card belongs to, 0 while it is unsold.
  std::vector<std::string> CardOwners() {
    return shop.Column(Sql("select d_orderid from Kestrune_ProductVirtual order by d_id"));
  }

  const std::int64_t goods_class = shop.AddProductClass("百货");
};

}  // namespace kestrune
