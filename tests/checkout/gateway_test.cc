// Every digest here was computed outside this program, for the account 1001 and the key "k3y".

#include <ostream>

#include "checkout/checkout_fixture.h"
#include "core/md5.h"
#include "host/http_server.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// One gateway's exchange with the shop, as literal text. The digests are fixed strings, so a row
// holds only while the fixture keeps the account, the key, the clock and the total of 100 yuan
// they were made for. Return sends the field strings as they stand.
struct GatewayCase {
  int id;
  const char* form;  // its address and fields, with URL for the return address
  const char* paid;  // the returns, all genuine, for an order of 100 yuan
  const char* underpaid;
  const char* failed;  // for gateway 3, paid to another merchant; gateway 2 sends none
};

// GoogleTest finds this overload through the argument's namespace, and PrintToStringParamName
// makes the test name from its output, so it may print only letters, digits and underscores, and
// the ids must differ.
void PrintTo(const GatewayCase& gateway, std::ostream* out) { *out << "Gateway" << gateway.id; }

// The place in the table counts too: Validator and the constants below take gateways 1 to 3 by
// index, so the row for gateway n must stay at n - 1.
const GatewayCase kGateways[] = {
    {1,
     "chinabank.invalid/ v_mid=1001 v_oid=20240315-1001-90507 v_amount=100.00 v_moneytype=0 "
     "v_md5info=ED1D9786B2FF69B9A2ECBA5B5CA6EFB8 v_url=URL",
     "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=100.00&v_moneytype=0&v_md5str="
     "143B414CC2A58B6862453F6830C020CA",
     "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=99.99&v_moneytype=0&v_md5str="
     "267B84F9F3AB018F3E35941697165740",
     "v_oid=20240315-1001-90507&v_pstatus=30&v_amount=100.00&v_moneytype=0&v_md5str="
     "EAF30DFDA57E0ECA92106547B07F1AAA"},
    {2,
     "alipay.invalid/payto:1001 cmd=0001 subject= body= order_no=20240315090507 price=100.00 "
     "ordinary_fee=0 express_fee=0 ac=a1d34c5654f247d1749e1c768fbc73b1",
     "msg_id=7&order_no=20240315090507&gross=100.00&buyer_name=%D5%C5%C8%FD&action=sendoff&date="
     "20240315&ac=469d65312c4a7b2a3ba8372a8534ee4e",
     "msg_id=7&order_no=20240315090507&gross=99.99&buyer_name=%D5%C5%C8%FD&action=sendoff&date="
     "20240315&ac=44d89165ac3aac73193866615354f37c",
     ""},
    {3,
     "westpay.invalid/ MerchantID=1001 OrderNumber=20240315090507 OrderAmount=100.00 "
     "PostBackURL=URL",
     "MerchantOrderNumber=20240315090507&MerchantID=1001&PaidAmount=100.00",
     "MerchantOrderNumber=20240315090507&MerchantID=1001&PaidAmount=99.99&Note=second",
     "MerchantOrderNumber=20240315090507&MerchantID=1002&PaidAmount=100.00"},
    {4,
     "cncard.invalid/ c_mid=1001 c_order=20240315090507 c_orderamount=100.00 c_moneytype=0 "
     "c_retflag=1 c_returl=URL c_ymd=20240315 notifytype=0 c_language=0  c_paygate = "
     "c_signstr=ad08b45af82befdd4b8fd94f917fc206",
     "c_mid=1001&c_order=20240315090507&c_orderamount=100.00&c_ymd=20240315&c_transnum=77&c_"
     "succmark=Y&c_moneytype=0&c_memo1=m&c_signstr=6718a0863469e5dfc47ad7a954393bae",
     "c_mid=1001&c_order=20240315090507&c_orderamount=99.99&c_ymd=20240315&c_transnum=77&c_"
     "succmark=Y&c_moneytype=0&c_memo1=m&c_signstr=8c0338be2019a92fb3f087efff3288ea",
     "c_mid=1001&c_order=20240315090507&c_orderamount=100.00&c_ymd=20240315&c_transnum=77&c_"
     "succmark=N&c_moneytype=0&c_memo1=m&c_signstr=2a874299f079fd66f0ab88d2539eeb20"},
    {5,
     "ips.invalid/ mer_code=1001 billNo=1001632626 amount=100.00 currency=01 lang=1 date=20240315 "
     "attach= dispamount=100.00 OrderEncodeType=1 RetEncodeType=2 RetType=0 merchanturl=URL "
     "SignMD5=a0ca4f522f79ac1a53cf03f6fdabcaad",
     "billno=1001632626&amount=100.00&date=20240315&succ=Y&ipsbillno=77&signature="
     "0eb8693fac6bf4136038161a270b1d44",
     "billno=1001632626&amount=99.99&date=20240315&succ=Y&ipsbillno=77&signature="
     "3df4827f16b47e63f5fe51285f88b885",
     "billno=1001632626&amount=100.00&date=20240315&succ=N&ipsbillno=77&signature="
     "e7b59ccf93628a35d9965275ad48a5a5"},
    {6,
     "nps.invalid/ M_ID=1001 MOrderID=20240315090507 MOAmount=100.00 MOCurrency=1 M_URL=URL "
     "M_Language=1 S_Name=张三 S_Address=北京 S_PostCode=100000 S_Telephone=123 "
     "S_Email=z@example.com R_Name=张三 R_Address=北京 R_PostCode=100000 R_Telephone=123 "
     "R_Email=z@example.com MOComment=&quot;&lt; MODate=20240315 State=0 "
     "digestinfo=ED27FF62E9DCE3B9DAD0E6D8243A36F0",
     "m_id=1001&m_orderid=20240315090507&m_oamount=100.00&m_status=2&newmd5info="
     "30727FB07E560AF48D46F78BD3FF59EF",
     "m_id=1001&m_orderid=20240315090507&m_oamount=99.99&m_status=2&newmd5info="
     "29051A58F59381C70C6F0A7ABCB40893",
     "m_id=1001&m_orderid=20240315090507&m_oamount=100.00&m_status=3&newmd5info="
     "E4BF72E39AB9482483C15394236AA354"},
    {7,
     "99bill.invalid/ merchant_id=1001 orderid=20240315090507 amount=100.00 commodity_info= "
     "merchant_url=URL merchant_param= pname= currency=1 isSupportDES=2 "
     "mac=B4D739B26BAE6C41124A05E1DFC783AC",
     "merchant_id=1001&orderid=20240315090507&amount=100.00&date=20240315&succeed=Y&mac="
     "60EAEA97A990085ABC1F3E58A3C7B5A0",
     "merchant_id=1001&orderid=20240315090507&amount=99.99&date=20240315&succeed=Y&mac="
     "9190D5ABB65135BFE2BCA0C41AEBA238",
     "merchant_id=1001&orderid=20240315090507&amount=100.00&date=20240315&succeed=N&mac="
     "564408DC058D505B0531BB8BBDB85C43"},
    {8,
     "gateway8.invalid/ v_mid=1001 v_oid=20240315-1001-1 v_amount=100.00 v_url=URL "
     "v_md5info=f5858228e81160565867dc60ae879a7b v_ymd=20240315 v_moneytype=0 v_orderstatus=0 "
     "v_rcvname=1001 v_rcvaddr=杭州 v_rcvtel=456 v_rcvpost=310000 v_ordername=张三",
     "v_oid=20240315-1001-1&v_pmode=%B9%A4%D0%D0&v_pstatus=1&v_pstring=ok&v_amount=100.00&v_"
     "md5info=6d12e469f724f91a0c30b9407f5381d4",
     "v_oid=20240315-1001-1&v_pmode=%B9%A4%D0%D0&v_pstatus=1&v_pstring=ok&v_amount=99.99&v_md5info="
     "6d12e469f724f91a0c30b9407f5381d4",
     "v_oid=20240315-1001-1&v_pmode=%B9%A4%D0%D0&v_pstatus=20&v_pstring=ok&v_amount=100.00&v_"
     "md5info=c71bcb0ef43f6b5e9e6ea044e6dc8e26"},
    {9,
     "allbuy.invalid/ merchant=1001 BillNo=20240315090507 Amount=100.00 backurl=URL Date=2024-3-15 "
     "Remark=",
     "billno=20240315090507&amount=100.00&success=Y&sign=945a53ca1d015a8a2edd16848da8cbb2",
     "billno=20240315090507&amount=99.99&success=Y&sign=2588869c969eb238767092fa54cdf8e9",
     "billno=20240315090507&amount=100.00&success=N&sign=cfda6c04cdd20cfb1bc0ee84704be13a"},
    {10,
     "ipay.invalid/ v_mid=1001 v_oid=20240315090507 v_amount=100.00 "
     "v_md5=cf37d5ff1d8c1cda5866ffd057a18944 v_url=URL v_email=s@example.com v_mobile=789",
     "v_date=20240315&v_oid=20240315090507&v_amount=100.00&v_status=00&v_md5="
     "83e1e2617512eba6b24ccd9e53d230ea",
     "v_date=20240315&v_oid=20240315090507&v_amount=99.99&v_status=00&v_md5="
     "bd8cadfee73e806431efdd685181398e",
     "v_date=20240315&v_oid=20240315090507&v_amount=100.00&v_status=12&v_md5="
     "4b1b775c671561b78e11cfede5edcf8e"},
};

// Gateway 3's validation service, which knows the notices that it sent.
struct Validator {
  // Answers VERIFIED only when the body is one of the three notices, byte for byte, with the cmd
  // field appended, so the shop has to send back exactly what it got. The underpaid notice and the
  // one for merchant 1002 are confirmed as well, which leaves the amount and the merchant for the
  // shop to compare.
  Validator() {
    server.Start([](const HttpRequest& request) {
      const GatewayCase& gateway = kGateways[2];
      for (const std::string notice : {gateway.paid, gateway.underpaid, gateway.failed}) {
        if (request.body == notice + "&cmd=validate") return HttpResponse{.body = "VERIFIED"};
      }
      // The underpaid notice with its amount changed to 100.00 ends up here, because its
      // Note=second keeps it from equalling the paid one.
      return HttpResponse{.body = "INVALID"};
    });
  }

  HttpServer server{"127.0.0.1:0"};
};

// Validator must stay the first base: the settings passed to CheckoutTest contain the server's
// address. Bases are constructed in the order listed and destroyed in reverse, so the server also
// outlives the shop.
class Payment : protected Validator, public CheckoutTest {
 protected:
  Payment()
      : CheckoutTest({.more_settings = "[gateway.westpay]\nvalidation_url = 'http://" +
                                       server.address() +
                                       "/'\n[gateway.gateway8]\nsuccess_code = 1\n"
                                       "[gateway.allbuy]\ncheck_constant = '135790'\n"}) {
    // Order numbers come from this time: 09:05:07 appears as 090507 in gateway 2's numbers and as
    // 90507 in gateway 1's. The card product made next gets the id 1 and costs 90, which 10 for
    // delivery brings to the 100 of the table.
    shop.clock.Set(At("2024-03-15 09:05:07"));
    AddCardGoods("卡", Yuan(90), 3);
  }

  // An order of 100 yuan.
  Answer Order(Browser& buyer, int gateway, std::string_view cart = "1B0BB1B0") {
    EnableGateway(gateway);
    return Buy(buyer, cart, {{"o_payid", "2-" + std::to_string(gateway)}, {"o_memo", "\"<"}});
  }

  // Without cookies, as a gateway calls. Gateways 5 and 7 use the query string.
  Answer Return(int gateway, const std::string& fields, const std::string& query = "") {
    Browser caller = shop.Visitor();
    // For gateways 5 and 7 the extra query precedes the fields in one string. For the others it
    // stays in the address while the fields travel in the body, so a test can set the two against
    // each other.
    if (gateway == 5 || gateway == 7) return caller.Get("PayOk.asp?" + query + "&" + fields);
    return caller.PostBody("PayOk.asp?" + query, "application/x-www-form-urlencoded", fields);
  }

  // Reads the outcome from the status: 200 counts as booked, a redirect to the start as refused.
  // Anything else fails the test, so a case that expects 503 has to call Return itself.
  bool Books(int gateway, const std::string& fields, const std::string& query = "") {
    const Answer answer = Return(gateway, fields, query);
    EXPECT_TRUE(answer.status == 200 || answer.redirect() == "./") << answer.status;
    return answer.status == 200;
  }

  Browser bob =
      shop.Member(shop.AddMember("bob", {{"d_rmbbalance", Yuan(30)}, {"d_wbbalance", 50}}));
};

class EachGateway : public Payment, public testing::WithParamInterface<GatewayCase> {};

INSTANTIATE_TEST_SUITE_P(All, EachGateway, testing::ValuesIn(kGateways),
                         testing::PrintToStringParamName());

// Cuts the page down to the table's notation by replacing the fixed markup around names and
// values, so a hidden field v_mid with the value 1001 becomes v_mid=1001. Text that no pair
// matches stays in, and a stray tag or changed attribute then shows up as a difference.
std::string SummariseForm(std::string form) {
  for (const auto& [markup, summary] :
       {std::pair("<form name='payform' method=post action='https://", ""),
        {"'><input type=hidden name='", " "},
        {"\"><input type=hidden name='", " "},
        {"' value=\"", "="},
        {"\"></form>", ""},
        {"http://127.0.0.1:8080/PayOk.asp", "URL"}}) {
    form = ReplaceAll(form, markup, summary);
  }
  return form;
}

// The refusals have to come before the genuine return, because an order already booked would
// refuse them anyway and they would prove nothing.
TEST_P(EachGateway, SendsItsFormAndBooksOnlyTheGenuineReturnOnce) {
  const auto [id, form, paid, underpaid, failed] = GetParam();
  shop.SetConfig({{"d_address", "杭州"},
                  {"d_postcode", "310000"},
                  {"d_tel", "456"},
                  {"d_mobile", "789"},
                  {"d_email", "s@example.com"}});
  shop.SetPage("orderok", "orderok", "{payform}");
  // bob has to order first, since the number in the table belongs to the first order of that
  // second.
  EXPECT_EQ(SummariseForm(Order(bob, id).text), form);
  Order(visitor, id);  // in the same second, for the same amount
  const std::string number = shop.Row("Kestrune_Order", 1).Text("d_onlineorderno");
  const std::string other = shop.Row("Kestrune_Order", 2).Text("d_onlineorderno");
  // With equal numbers the swapped return below would be the genuine one, so the test cannot go
  // on.
  ASSERT_NE(number, other);

  EXPECT_FALSE(Books(id, failed));
  EXPECT_FALSE(Books(id, underpaid));
  // For gateway 3 the address now claims 100.00 against 99.99 in the body; the next check does the
  // same with the merchant. Neither may outweigh what was posted.
  EXPECT_FALSE(Books(id, underpaid, "PaidAmount=100.00"));
  EXPECT_FALSE(Books(id, failed, "MerchantID=1001"));
  if (id != 8) {  // which does not sign the amount
    EXPECT_FALSE(Books(id, ReplaceAll(underpaid, "99.99", "100.00")));
  }
  EXPECT_FALSE(Books(id, ReplaceAll(paid, number, other)));
  // A second order number in the address is enough to refuse a genuine return, even at gateways
  // whose own field is not called v_oid.
  EXPECT_FALSE(Books(id, paid, "v_oid=" + other));
  EXPECT_THAT(Ledger(), IsEmpty());

  std::atomic<int> booked = 0;
  // Eight copies arrive at once, so looking for an earlier booking and making the new one must act
  // as a single step, or two could get through. The threads share the counter, hence the atomic.
  InParallel(8, [&, id = id, paid = paid] { booked += Books(id, paid); });
  EXPECT_EQ(booked, 1);
  EXPECT_FALSE(Books(id, paid));
  // The payment first raises the balance, 30 + 100 = 130, and the purchase then takes it back to
  // 30.
  EXPECT_THAT(Ledger(), ElementsAre("1 +100 -0 =130 订单号为：20240315090507的网上支付入账",
                                    "100 +0 -100 =30 订单号为：20240315090507的消费记录"));
  // An order of cards alone reaches 6 once its card is assigned. With other goods in it, or no
  // cards left, it stops at 5, as later tests show.
  EXPECT_THAT((std::vector{State(1), State(2)}), ElementsAre(6, 0));
  EXPECT_THAT(CardOwners(), ElementsAre("1", "0", "0"));
}

const std::string kPaid = kGateways[0].paid;

TEST_F(Payment, MovesTheMembersTotalsAndLevelButNotTheBalance) {
  shop.db().Update("Kestrune_Product", 1, {{"d_wbgived", 5}});
  AddGoods("本", Yuan(9), {{"d_wbflag", 1}, {"d_wbnum", 20}});
  const std::int64_t gold = shop.db().Insert(
      "Kestrune_UserLevel", {{"d_isupgradeflag", 1}, {"d_moneyneeded", Yuan(100)}});
  shop.SetConfig({{"d_upgradeflag", 1}});
  // The book is paid for with 20 points, so the money total stays at 100 and kPaid still fits.
  Order(bob, 1, "1B0BB1B0A2B0BB1B1");
  EXPECT_TRUE(Return(1, kPaid).Has("卡-1"));

  const DbRow member = shop.MemberRow("bob");
  EXPECT_EQ(member.Amount("d_rmbbalance"), Yuan(30));
  EXPECT_EQ(member.Amount("d_rmbused"), Yuan(100));
  // 50 - 20 + 5 = 35 points are left. The 100 yuan spent equals what the new level needs, so
  // reaching the limit is enough.
  EXPECT_THAT((std::vector{member.Int("d_wbbalance"), member.Int("d_wbused"), member.Int("d_wb"),
                           member.Int("d_level")}),
              ElementsAre(35, 20, 5, gold));
  // Sales count the goods at 90, without the 10 for delivery.
  EXPECT_EQ(shop.Row("Kestrune_Product", 1).Amount("d_saleaccount"), Yuan(90));
  EXPECT_EQ(State(1), 5);

  // The shopkeeper cancels and refunds it.
  shop.db().Update("Kestrune_Order", 1, {{"d_state", 1}});
  EXPECT_FALSE(Books(1, kPaid));
}

// The buyer may miss the page that shows the payment, but the shop never misses the payment.
TEST_F(Payment, IsBookedWhateverTheSchemeHolds) {
  Order(bob, 1);
  Order(visitor, 1);
  shop.db().Execute("delete from Kestrune_TemplatePage where d_name = 'payok'");
  shop.ClearCaches();
  EXPECT_EQ(Return(1, kPaid).status, 200);  // with the page default

  shop.db().Execute("update Kestrune_Template set d_selectedflag = 0");
  shop.ClearCaches();
  const std::string number = shop.Row("Kestrune_Order", 2).Text("d_onlineorderno");
  // This order's number is read from its row, so its digest is made here: the number, status 20,
  // amount 100.00 and v_moneytype 0 run together, then the key.
  const Answer answer =
      Return(1, "v_oid=" + number + "&v_pstatus=20&v_amount=100.00&v_moneytype=0&v_md5str=" +
                    ToUpper(HashMd5(number + "20100.000k3y")));
  EXPECT_EQ(answer.status, 503);
  EXPECT_THAT((std::vector{State(1), State(2)}), ElementsAre(6, 6));
  EXPECT_EQ(Ledger().size(), 4);
}

TEST_F(Payment, OfAGuestIsRecordedEvenWhenTheCardsRanOut) {
  Order(visitor, 1);
  shop.db().Execute("delete from Kestrune_ProductVirtual");
  // Switching the gateway off after the order was placed must not lose a payment already on its
  // way.
  shop.db().Update("Kestrune_PayOnline", 1, {{"d_enabledflag", 0}});
  EXPECT_TRUE(Return(1, kPaid).Has("卡号暂时缺货"));
  EXPECT_THAT(Ledger(), ElementsAre(HasSubstr("1 +100 -0 =100 "), HasSubstr("100 +0 -100 =0 ")));
  EXPECT_EQ(State(1), 5);
}

TEST_F(Payment, IsNotBookedWithoutAPlainAmountAKeyOrItsMember) {
  Order(bob, 1);
  EXPECT_FALSE(Books(1, ""));
  // 1e2 equals 100 and 100.00001 exceeds it, yet both are refused: the amount has to be right in
  // its form as well as its value.
  EXPECT_FALSE(Books(1,
                     "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=1e2&v_moneytype=0&v_md5str="
                     "0AEB67BD8DDFEAB553D48A4557B54455"));
  EXPECT_FALSE(Books(1,
                     "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=100.00001&v_moneytype=0&v_"
                     "md5str=6C31CE11901B50DEF8B944F5E19FD69E"));
  shop.db().Update("Kestrune_PayOnline", 1, {{"d_encryptcode", ""}});
  EXPECT_FALSE(Books(1,
                     "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=100.00&v_moneytype=0&v_"
                     "md5str=9EC9DFB9DB89429C966D33C8437EB475"));
  EnableGateway(1);
  shop.db().Update("Kestrune_Order", 1, {{"d_username", "gone"}});
  EXPECT_FALSE(Books(1, kPaid));
  EXPECT_EQ(State(1), 0);

  shop.db().Update("Kestrune_Order", 1, {{"d_username", "bob"}});
  // 100 without decimals is accepted, as the digest covers the text sent while the comparison uses
  // its value. This also shows that the refusals above left the order payable.
  EXPECT_TRUE(Books(1,
                    "v_oid=20240315-1001-90507&v_pstatus=20&v_amount=100&v_moneytype=0&v_md5str="
                    "66987E28D245C4338E0C303F89AB0043"));
}

TEST_F(Payment, IsNotProvedByTheSignatureOfOurOwnForm) {
  // In a shop without e-mail and mobile, "100." and the status "00" spell what the form signed.
  const std::string signature = "97845ab05c12879cd75edb725eefbe9e";
  // Unless the form really carried this digest, the refusal below would prove nothing.
  ASSERT_TRUE(Order(bob, 10).Has(signature));
  // The signed fields run together without separators, so 100. followed by 00 gives the same text
  // as 100.00, and the digest matches.
  EXPECT_FALSE(Books(10, "v_oid=20240315090507&v_amount=100.&v_status=00&v_md5=" + signature));

  // The same for gateway 4 in a shop at http://Y.cn/.
  shop.db().Update("Kestrune_Order", 1, {{"d_payid", 4}});
  EnableGateway(4);
  // c_transnum begins with the form's c_moneytype 0 and c_retflag 1, c_succmark takes the Y of the
  // host name, and c_moneytype takes the rest of the return address with the zeros of notifytype
  // and c_language.
  EXPECT_FALSE(Books(4,
                     "c_mid=1001&c_order=20240315090507&c_orderamount=100.00&c_ymd=20240315&c_"
                     "transnum=01http%3A%2F%2F&c_succmark=Y&c_moneytype=.cn%2FPayOk.asp00&c_"
                     "signstr=d98f6f5f74c509adee021bfb190df74d"));
}

TEST_F(Payment, WaitsWhileGateway3CannotBeAsked) {
  Order(bob, 3);
  // The notice is one the service would confirm, so the missing answer alone must keep it from
  // being booked.
  server.Stop();
  EXPECT_FALSE(Books(3, kGateways[2].paid));
}

const std::string kSentOff = kGateways[1].paid;
const std::string kReleased =
    "msg_id=7&order_no=20240315090507&gross=100.00&buyer_name=%D5%C5%C8%FD&action=checkout&date="
    "20240315&ac=4129a3d7466f363152323b187d1340cc";

TEST_F(Payment, InEscrowIsBookedByTheFirstNoticeAndClosedByTheSecond) {
  Order(bob, 2);
  EXPECT_FALSE(Books(2, kSentOff, "action=checkout"));
  EXPECT_EQ(Return(2, kSentOff).text, "Y");
  EXPECT_EQ(Return(2, kReleased).text, "Y");
  EXPECT_FALSE(Books(2, kReleased));
  EXPECT_EQ(State(1), 7);
  EXPECT_EQ(Ledger().size(), 2);
}

TEST_F(Payment, InEscrowIsBookedWhenItsNoticesSwapPlaces) {
  Order(bob, 2);
  EXPECT_EQ(Return(2, kReleased).text, "Y");
  // The late first notice must neither book again nor take the order back from 7.
  EXPECT_FALSE(Books(2, kSentOff));
  EXPECT_EQ(State(1), 7);
  EXPECT_EQ(Ledger().size(), 2);
  EXPECT_THAT(CardOwners(), ElementsAre("1", "0", "0"));
}

TEST_F(Payment, OfADepositInEscrowCountsOnceReleased) {
  EnableGateway(2);
  Deposit(bob, 2, "100");
  EXPECT_EQ(Return(2, kSentOff).text, "Y");
  // Unlike an order, a deposit is not booked by the first notice, which is acknowledged with Y but
  // leaves the ledger alone.
  EXPECT_THAT(Ledger(), IsEmpty());
  EXPECT_EQ(Return(2, kReleased).text, "Y");
  EXPECT_FALSE(Books(2, kReleased));
  EXPECT_THAT(Ledger(), ElementsAre("1 +100 -0 =130 订单号为：20240315090507的网上预付记录"));
}

TEST_F(Payment, OfADepositIsCreditedOnceLessItsFee) {
  EnableGateway(1, {{"d_rate", 2.0}, {"d_min", Yuan(5)}});
  // The fee is 2 percent but at least 5: for 95 that is 5, not 1.90, and for 1000.50 it is 20.01,
  // which makes 1020.51.
  EXPECT_TRUE(Deposit(bob, 1, "95").Has("name='v_amount' value=\"100.00\""));
  EXPECT_TRUE(Deposit(bob, 1, "1,000.500").Has("name='v_amount' value=\"1020.51\""));
  // Someone else's order, with the first deposit's d_id and a card.
  Browser ann = shop.Member(shop.AddMember("ann", {{"d_rmbbalance", Yuan(100)}}));
  Buy(ann, "1B0BB1B0", {{"o_payid", "0-0"}});
  Order(visitor, 1);
  // The deposits took 90507 and 90508, so orders and deposits share one run of numbers, which
  // moves on although the clock stands still.
  EXPECT_EQ(shop.Row("Kestrune_Order", 2).Text("d_onlineorderno"), "20240315-1001-90509");

  // kPaid carries the first deposit's number. Taking that deposit's d_id for an order's would lead
  // to ann's order and show her card.
  InParallel(8, [&] { EXPECT_FALSE(Return(1, kPaid).Has("卡-1")); });
  EXPECT_EQ(shop.Balance("bob"), Yuan(125));
  EXPECT_THAT(Ledger(),
              ElementsAre(testing::_, "1 +100 -0 =130 订单号为：20240315090507的网上预付记录",
                          "100 +0 -5 =125 订单号为：20240315090507支付手续费"));
}

TEST_F(Payment, OfADepositIsRefusedForItsFirstFault) {
  EnableGateway(1);
  const Answer guest = Deposit(visitor, 1, "5");
  EXPECT_EQ(guest.alert(), "提示：请先登陆再操作！");
  EXPECT_EQ(guest.redirect(), "?t=loginmain");
  // 1.005 is refused for its third decimal, while the test above takes 1,000.500, where that
  // decimal is zero.
  for (const char* amount : {"x", "0", "-5", "1.005", "1.00001", "1e30"}) {
    EXPECT_EQ(Deposit(bob, 1, amount).alert(), "提示：金额请填写数字！") << amount;
  }
  const std::pair<UrlParameters, const char*> cases[] = {
      {{{"d_type", ""}}, "提示：支付方式不能为空！"},
      {{{"d_truename", ""}}, "提示：姓名不能为空！"},
      {{{"d_email", "x"}}, "提示：Email格式不对！"},
      {{{"d_tel", ""}}, "提示：电话和Email不能同时为空！"},
      {{{"d_type", 2}}, "提示：支付ID错误！"},  // not enabled
      {{{"d_type", 99}}, "提示：支付ID错误！"},
  };
  for (const auto& [changes, message] : cases)
    EXPECT_EQ(Deposit(bob, 1, "5", changes).alert(), message);
  // No refused request may leave a deposit behind, so the checks must come before the insert.
  EXPECT_EQ(shop.Count("Kestrune_Prepay"), 0);
}

}  // namespace
}  // namespace kestrune
