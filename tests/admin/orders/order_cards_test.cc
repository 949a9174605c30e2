/*
 * Checks how an administrator sends, resends and views the cards sold on an order. The fixture
 * stores one product with five cards and a paid order with a line for two of them. The tests send
 * requests through `admin`, then compare the answer's alert or page with the mails that the shop's
 * mailer recorded and with the database. Stock() and Sent() read that database state, so a refused
 * or failed send can be shown to have booked nothing.
 */
#include "core/card_cipher.h"
#include "order_fixture.h"

namespace kestrune {
namespace {

class OrderCards : public OrderTest {
 protected:
  // The order must exist before its line, which stores the order's id. The tests count on the ids
  // this gives: cards 1 to 5 and order 1, as in "1:1 2:1 3:-".
  OrderCards() {
    cards = AddCardGoods("卡", 5);
    order = AddOrder("bob", kOrderPaid);
    line = AddCardLine(order, cards, 2);
  }

  Answer Send(std::int64_t detail) {
    return admin.Get("?m=admin_order&action=send&detailid=" + std::to_string(detail));
  }
  Answer Booked(const char* action, std::int64_t to_order) {
    return admin.Get(std::string("?m=admin_order&action=") + action + "&productid=" +
                     std::to_string(cards) + "&orderid=" + std::to_string(to_order));
  }

  // Each card as "d_id:order", and the product's stock.
  std::string Stock() {
    // A booked card shows the d_id of its order and an unsold one shows "-". The query does not
    // filter by product, so a test that adds cards of another product would see them here too.
    std::string text;
    for (const DbRow& card :
         shop.db().Query("select * from Kestrune_ProductVirtual order by d_id")) {
      text +=
          card.Text("d_id") + ":" + (card.Flag("d_saleflag") ? card.Text("d_orderid") : "-") + " ";
    }
    return text + "stock " + shop.Row("Kestrune_Product", cards).Text("d_stock");
  }

  bool Sent(std::int64_t detail) {
    return shop.Row("Kestrune_OrderDetail", detail).Flag("d_sendflag");
  }

  std::int64_t cards = 0;
  std::int64_t order = 0;
  std::int64_t line = 0;
};

// Follows one line through sending, a refused second send, a resend and a view. The two cards with
// the lowest d_id must go out, and the stock falls from 5 to 3 once, at the first send.
TEST_F(OrderCards, MailsTheOldestCardsToTheStoredConsigneeAndBooksThem) {
  // What the address says beyond the line counts for nothing.
  const Answer sent = admin.Get("?m=admin_order&action=send&detailid=" + std::to_string(line) +
                                "&productnum=5&productid=99&email=thief@example.com");
  EXPECT_EQ(sent.alert(), "提示：发送成功！");
  EXPECT_THAT(sent.text, HasSubstr("opener.location=opener.location.href;self.close();"));
  ASSERT_EQ(shop.mailer.sent.size(), 1u);
  EXPECT_EQ(shop.mailer.sent[0].to, "buyer@example.com");
  EXPECT_EQ(shop.mailer.sent[0].subject, "您订购的产品信息");
  EXPECT_EQ(shop.mailer.sent[0].html_body, "详细信息如下:卡-1\r卡-2\r");
  EXPECT_EQ(Stock(), "1:1 2:1 3:- 4:- 5:- stock 3");
  EXPECT_TRUE(Sent(line));

  const std::string page = admin.Get("?m=admin_order&action=detail&orderid=1").text;
  EXPECT_THAT(page, HasSubstr("查看已发送"));
  EXPECT_THAT(page, Not(HasSubstr("'发送虚拟产品'")));

  // Sending again is refused; sending anew mails the same cards and changes nothing.
  EXPECT_EQ(Send(line).alert(), "提示：您已经发送过本虚拟产品信息！");
  // Changing the address between the two mails shows that a resend reads the order as it is now,
  // not as it was at the first send.
  shop.db().Update("Kestrune_Order", order, {{"d_receiveemail", "new@example.com"}});
  EXPECT_EQ(Booked("resend", order).alert(), "提示：重新发送成功！");
  ASSERT_EQ(shop.mailer.sent.size(), 2u);
  EXPECT_EQ(shop.mailer.sent[1].to, "new@example.com");
  EXPECT_EQ(shop.mailer.sent[1].subject, "重新发送您订购的产品信息");
  EXPECT_EQ(shop.mailer.sent[1].html_body, "详细信息如下:卡-1\r卡-2\r");
  EXPECT_EQ(Stock(), "1:1 2:1 3:- 4:- 5:- stock 3");

  const std::string view = Booked("view", order).text;
  EXPECT_THAT(view, HasSubstr("<td>1</td><td>卡</td><td align='left'>卡-1</td>"));
  EXPECT_THAT(view, HasSubstr("关 闭"));
}

TEST_F(OrderCards, AShortStockOrAFailedMailBooksNothing) {
  const std::int64_t other = AddOrder("bob", kOrderPaid);
  // Six cards are asked of a stock of five. The next line asks for one card of a product that has
  // none, which gets a message of its own.
  const std::int64_t too_many = AddCardLine(other, cards, 6);
  const std::int64_t none = AddCardLine(other, AddCardGoods("空", 0), 1);
  const std::int64_t physical = AddLine(other, 1, 1, Yuan(1));
  // The empty address replaces the fixture's default one, so the request fails for want of a
  // recipient although the stock would do.
  const std::int64_t nobody =
      AddCardLine(AddOrder("bob", kOrderPaid, {{"d_receiveemail", ""}}), cards, 1);
  const std::pair<std::string, const char*> cases[] = {
      {std::to_string(too_many), "提示：虚拟产品的库存不够，请先补货！"},
      {std::to_string(none), "提示：虚拟产品没有本产品信息！"},
      {std::to_string(physical), kBadParameter},
      {std::to_string(nobody), kBadParameter},
      {"99", kBadParameter},
      {"x", kBadParameter},
  };
  for (const auto& [detail, message] : cases) {
    EXPECT_EQ(admin.Get("?m=admin_order&action=send&detailid=" + detail).alert(), message);
  }
  // Set after the loop, so the refusals above come from the shop's own checks and not from the
  // mailer. The valid line now fails at mailing, and its cards, stock and send flag must stay
  // untouched.
  shop.mailer.refusal = "连接被拒绝";
  EXPECT_EQ(Send(line).alert(), "提示：发送失败，原因是：由于系统出错邮件未发出。连接被拒绝");
  EXPECT_EQ(Stock(), "1:- 2:- 3:- 4:- 5:- stock 5");
  EXPECT_FALSE(Sent(line));

  const std::pair<std::string, const char*> booked_cases[] = {
      {"resend", "提示：虚拟产品没有本产品信息！"},
      {"view", kBadParameter},
  };
  // No card is booked to the order at this point, so both actions have nothing to work on. A
  // product id that is no number is refused before that matters.
  for (const auto& [action, message] : booked_cases) {
    EXPECT_EQ(Booked(action.c_str(), order).alert(), message);
    EXPECT_EQ(admin.Get("?m=admin_order&action=" + action + "&productid=x&orderid=1").alert(),
              kBadParameter);
  }
  EXPECT_TRUE(shop.mailer.sent.empty());
}

TEST_F(OrderCards, SimultaneousSendsMailEachCardOnce) {
  // The two lines need 2 + 3 = 5 cards, exactly the stock, so both can succeed only if no card is
  // given out twice.
  const std::int64_t second = AddCardLine(AddOrder("eve", kOrderPaid), cards, 3);
  std::atomic<int> done = 0;
  std::atomic<int> turn = 0;
  // `turn` alternates the requests between the two lines. Each line may report success once, hence
  // 2 in total; both counters are atomic because the threads share them.
  InParallel(8,
             [&] { done += Send(turn++ % 2 == 0 ? line : second).alert() == "提示：发送成功！"; });
  EXPECT_EQ(done, 2);
  ASSERT_EQ(shop.mailer.sent.size(), 2u);
  std::vector<std::string> bodies = {shop.mailer.sent[0].html_body, shop.mailer.sent[1].html_body};
  // The mails may arrive in either order. Sorting by length puts the two-card body first, so it
  // can be compared by position.
  std::ranges::sort(bodies, {}, &std::string::size);
  const std::string expected[] = {"详细信息如下:卡-1\r卡-2\r", "详细信息如下:卡-3\r卡-4\r卡-5\r"};
  // Cards are handed out in order of id, so the split depends on who comes first: the two-card
  // line gets 1-2 and the other 3-5, or the other gets 1-3 and leaves 4-5.
  const std::string alternative[] = {"详细信息如下:卡-4\r卡-5\r",
                                     "详细信息如下:卡-1\r卡-2\r卡-3\r"};
  EXPECT_TRUE(std::ranges::equal(bodies, expected) || std::ranges::equal(bodies, alternative));
  EXPECT_THAT(Stock(), HasSubstr("stock 0"));
  EXPECT_EQ(shop.db().Int("select count(*) from Kestrune_ProductVirtual where d_saleflag = 1"), 5);
}

TEST_F(OrderCards, ACardThatCannotBeOpenedIsNeitherMailedNorBooked) {
  constexpr char kUnreadable[] = "卡类信息无法解密，请检查卡类产品密钥";
  // Card 2 is sealed under another key while card 1 stays readable. The line needs both, so one
  // unreadable card must stop the whole send.
  shop.db().Update("Kestrune_ProductVirtual", 2,
                   {{"d_memo", CardCipher("另一个密钥").Seal("卡-2")}});
  EXPECT_EQ(Send(line).alert(), std::string("提示：发送失败，原因是：") + kUnreadable);
  EXPECT_EQ(Stock(), "1:- 2:- 3:- 4:- 5:- stock 5");
  EXPECT_FALSE(Sent(line));

  // Books cards 1 and 2 directly, since the send was refused and resend and view need booked
  // cards. Resending fails as a whole, while the view still lists card 1 and puts a notice in
  // place of card 2.
  shop.db().Execute(
      "update Kestrune_ProductVirtual set d_saleflag = 1, d_orderid = ? where d_id <= 2", order);
  EXPECT_EQ(Booked("resend", order).alert(),
            std::string("提示：重新发送失败，原因是：") + kUnreadable);
  EXPECT_TRUE(shop.mailer.sent.empty());
  const std::string view = Booked("view", order).text;
  EXPECT_THAT(view, HasSubstr("<td align='left'>卡-1</td>"));
  EXPECT_THAT(view, HasSubstr(std::string("<td align='left'>") + kUnreadableCard + "</td>"));
}

TEST_F(OrderCards, CardTextsAreEncodedInPagesAndMails) {
  // The text is stored as it stands, without SealCard(), and the send is still expected to
  // succeed.
  shop.db().Execute("update Kestrune_ProductVirtual set d_memo = ?", kHostileText);
  shop.db().Update("Kestrune_Product", cards, {{"d_name", kHostileText}});
  EXPECT_EQ(Send(line).alert(), "提示：发送成功！");
  EXPECT_THAT(shop.mailer.sent.at(0).html_body, Not(HasSubstr("<script>")));
  const std::string view = Booked("view", order).text;
  EXPECT_THAT(view, HasSubstr("&lt;script&gt;x()"));
  EXPECT_THAT(view, Not(HasSubstr("<script>x()")));
}

}  // namespace
}  // namespace kestrune
