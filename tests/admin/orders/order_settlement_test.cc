/*
 * Checks what saving an order's state does to the member's money and points, the product's sales
 * counters and the ledger. An order counts as paid from kOrderPaid upward; a save that crosses
 * that line settles or reverses the order, and other saves move no money. The form's hiddenstate
 * must match the stored state, which is what makes a repeated or simultaneous save settle once.
 * Figures(), Sales() and Ledger() read the results from the database.
 */
#include "order_fixture.h"

namespace kestrune {
namespace {

// bob can just pay an order: 120 total less the fee of 2, and the 50 points it uses.
class OrderSettlement : public OrderTest {
 protected:
  OrderSettlement() {
    shop.AddMember("bob", {{"d_rmbbalance", Yuan(118)}, {"d_wb", 60}, {"d_wbbalance", 50}});
    product = shop.AddProduct("杯", Yuan(10));
    order = AddOrder("bob", kOrderNew);
    // Three at 33.3 make 99.9, the sales amount expected once the order is paid. It differs from
    // the product's own price of 10, so the counters must use the line's price.
    AddLine(order, product, 3, Yuan("33.3"));
  }

  std::string Sales() {
    const DbRow row = shop.Row("Kestrune_Product", product);
    return row.Amount("d_saleaccount").ToString() + " " + row.Text("d_salequantity");
  }

  std::int64_t product = 0;
  std::int64_t order = 0;
};

TEST_F(OrderSettlement, CrossingThePaidStatesDebitsAndRefundsTheMember) {
  EXPECT_THAT(SaveState(order, kOrderPaid).text, HasSubstr("修改订单信息成功"));
  // Balance 118 - 118 = 0 and spent 118. Credited points are 60 + 10 = 70, used ones 50, and
  // spendable ones 50 - 50 + 10 = 10.
  EXPECT_EQ(Figures("bob"), "0 118 | 70 50 10");
  EXPECT_EQ(Sales(), "99.9 3");
  EXPECT_THAT(Ledger(), ElementsAre("101 +0 -118 =0 bob 消费：订单号（N1） auto"));

  // Between the paid states, and between the unpaid ones, nothing is settled.
  EXPECT_THAT(SaveState(order, kOrderReceived).text, HasSubstr("修改订单信息成功"));
  // This step leaves the paid states and makes the refund. The later cancellation adds no ledger
  // row, so two rows remain at the end.
  EXPECT_THAT(SaveState(order, kOrderProcessed).text, HasSubstr("修改订单信息成功"));
  EXPECT_THAT(SaveState(order, kOrderCancelled).text, HasSubstr("修改订单信息成功"));
  EXPECT_EQ(State(order), kOrderCancelled);
  EXPECT_EQ(Figures("bob"), "118 0 | 60 0 50");
  EXPECT_EQ(Sales(), "0 0");
  EXPECT_THAT(Ledger(), ElementsAre("101 +0 -118 =0 bob 消费：订单号（N1） auto",
                                    "2 +118 -0 =118 bob 退款：订单号（N1） auto"));
}

TEST_F(OrderSettlement, SavesTheConsigneeAndMessagesTheStoredMember) {
  shop.SetConfig({{"d_messagetemplate0", "收到"}});
  // The form names "eve" in hiddenuser, but the message must go to bob, the member stored with the
  // order. The state is unchanged, so the ledger stays empty.
  const Answer answer = Save(order, Form(order, {{"d_receiver", "李四"},
                                                 {"d_memo", ""},
                                                 {"d_sendflag", 1},
                                                 {"hiddenuser", "eve"},
                                                 {"msg_topic", "通知"},
                                                 {"msg_word", "已处理"}}));
  EXPECT_THAT(answer.text, HasSubstr("?m=admin_order&amp;action=detail&amp;orderid=1"));
  const DbRow saved = shop.Row("Kestrune_Order", order);
  EXPECT_EQ(saved.Text("d_receiver") + "|" + saved.Text("d_memo"), "李四|");
  const DbRow message = shop.Row("Kestrune_Message", 1);
  // The final "10" is two columns run together: d_flag 1 and d_readflag 0.
  EXPECT_EQ(message.Text("d_username") + " " + message.Text("d_title") + " " +
                message.Text("d_content") + " " + message.Text("d_flag") +
                message.Text("d_readflag"),
            "bob 通知 已处理 10");
  EXPECT_THAT(Ledger(), IsEmpty());
}

TEST_F(OrderSettlement, RefusalsChangeNothing) {
  const std::int64_t stranger = AddOrder("gone", kOrderNew);
  // Needs 51 points where bob has 50 to spend.
  const std::int64_t short_of_points = AddOrder("bob", kOrderNew, {{"d_usewb", 51}});
  // Costs 120 - 1.9999 = 118.0001, just over the balance of 118, so an amount rounded before the
  // comparison would slip through.
  const std::int64_t short_of_money = AddOrder("bob", kOrderNew, {{"d_payfee", Yuan("1.9999")}});
  // States 5 and 6 both count as paid, so both check the member's means. The missing member is
  // reported even for state 2, which is unpaid. A hiddenstate that is no number, or differs from
  // the stored one, gives a state error.
  const struct {
    std::int64_t order;
    UrlParameters changes;
    const char* message;
  } cases[] = {
      {short_of_money, {{"d_state", 5}}, "提示:用户预付款余额不够支付本次订单费用!"},
      {short_of_points, {{"d_state", 6}}, "提示:用户虚拟币余额不够支付本次订单费用!"},
      {stranger, {{"d_state", 2}}, "提示:取用户信息出错!"},
      {order, {{"d_state", "x"}}, kBadParameter},
      {order, {{"d_state", 8}}, "提示：状态错误！"},
      {order, {{"d_state", 5}, {"hiddenstate", "x"}}, "提示：状态错误！"},
      {order, {{"d_state", 5}, {"hiddenstate", 2}}, "提示：状态错误！"},
      {order, {{"d_state", 5}, {"d_receiver", " "}}, "提示：收货人不能为空！"},
      {order, {{"d_state", 5}, {"d_receivepostcode", ""}}, "提示：收货人邮编不能为空！"},
      {order, {{"d_state", 5}, {"d_sendflag", 1}, {"msg_topic", ""}}, "提示：消息标题不能为空！"},
      {99, {{"d_state", 5}, {"hiddenstate", 0}}, "提示:取订单信息出错!"},
  };
  for (const auto& [id, changes, message] : cases) {
    // Order 99 does not exist and Form() needs a stored row, so its request borrows the form of
    // `order`.
    EXPECT_EQ(Save(id, Form(id == 99 ? order : id, changes)).alert(), message) << message;
  }
  EXPECT_EQ(admin.Post("?m=admin_order&action=setflag&id=x", Form(order)).alert(), kBadParameter);
  for (const std::int64_t id : {order, stranger, short_of_points, short_of_money}) {
    EXPECT_EQ(State(id), kOrderNew);
  }
  EXPECT_EQ(Figures("bob"), "118 0 | 60 0 50");
  EXPECT_EQ(Sales(), "0 0");
  EXPECT_THAT(Ledger(), IsEmpty());
  EXPECT_EQ(shop.Count("Kestrune_Message"), 0);
}

TEST_F(OrderSettlement, AReplayedOrSimultaneousSaveSettlesOnce) {
  // Built once and sent twice. After the first save the stored state is paid while the form still
  // says new, so the second is refused.
  const UrlParameters form = Form(order, {{"d_state", kOrderPaid}});
  EXPECT_THAT(Save(order, form).text, HasSubstr("修改订单信息成功"));
  EXPECT_EQ(Save(order, form).alert(), "提示：状态错误！");

  EXPECT_EQ(Ledger().size(), 1u);

  // Amy could pay several times over, so a lack of money cannot hide a double settlement.
  shop.AddMember("amy", {{"d_rmbbalance", Yuan(1000)}, {"d_wbbalance", 1000}});
  const std::int64_t second = AddOrder("amy", kOrderNew);
  const UrlParameters pay = Form(second, {{"d_state", kOrderPaid}});
  std::atomic<int> saved = 0;
  InParallel(8, [&] { saved += Save(second, pay).Has("修改订单信息成功"); });
  EXPECT_EQ(saved, 1);
  // One payment: 1000 - 118 = 882.
  EXPECT_EQ(shop.Balance("amy"), Yuan(882));

  // Back and forth at once: each save that lands books its own crossing, and no other.
  const UrlParameters forms[] = {Form(second, {{"d_state", 2}, {"hiddenstate", 5}}),
                                 Form(second, {{"d_state", 5}, {"hiddenstate", 2}})};
  std::atomic<int> turn = 0;
  // The answers are not checked, because how many of these saves land depends on the timing. The
  // ledger is compared with the outcome instead.
  InParallel(16, [&] { Save(second, forms[turn++ % 2]); });
  const DbRow ledger = shop.db()
                           .First(
                               "select count(*) as n, coalesce(sum(d_add), 0) as added,"
                               " coalesce(sum(d_minus), 0) as removed"
                               " from Kestrune_Account where d_username = 'amy'")
                           .value();
  // Whatever the interleaving, the balance must equal the starting 1000 plus what the ledger added
  // and less what it removed.
  EXPECT_EQ(shop.Balance("amy"), Yuan(1000) + ledger.Amount("added") - ledger.Amount("removed"));
  // Each crossing writes one row and the first was a payment, so an odd count means paid: 1 after
  // paying, 2 after a refund, 3 after paying again.
  EXPECT_EQ(ledger.Int("n") % 2 == 1, State(second) >= kOrderPaid);
}

TEST_F(OrderSettlement, AGuestOrderMovesOnlyTheSalesCounters) {
  // The empty member name marks a guest. There is nobody to charge or to write to, so the
  // requested message is dropped without an error, while the sales go to "5 1" and back.
  const std::int64_t guest = AddOrder("", kOrderNew);
  AddLine(guest, product, 1, Yuan(5));
  EXPECT_THAT(
      Save(guest, Form(guest, {{"d_state", 6}, {"d_sendflag", 1}, {"msg_topic", "t"}})).text,
      HasSubstr("修改订单信息成功"));
  EXPECT_EQ(State(guest), kOrderShipped);
  EXPECT_EQ(Sales(), "5 1");
  EXPECT_THAT(SaveState(guest, kOrderInTrouble).text, HasSubstr("修改订单信息成功"));
  EXPECT_EQ(Sales(), "0 0");
  EXPECT_THAT(Ledger(), IsEmpty());
  EXPECT_EQ(shop.Count("Kestrune_Message"), 0);
  EXPECT_EQ(Figures("bob"), "118 0 | 60 0 50");
}

}  // namespace
}  // namespace kestrune
