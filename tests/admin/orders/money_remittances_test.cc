/*
 * Takes members' notices of remittances through approval and deletion on the console page.
 * Approving a notice adds its amount to the member's balance, writes one ledger row and sets
 * d_checkflag, and that flag keeps a later approval from crediting it again. The tests therefore
 * compare three things that have to agree: flag, balance and ledger. Deleting a notice touches
 * neither of the last two.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class Remittance : public ShopTest {
 protected:
  // d_checkflag is left out, so a new notice is a waiting one. The member needn't exist yet, which
  // the test of the orphaned notice relies on.
  std::int64_t AddRemittance(const std::string& member, Money amount,
                             const std::string& remitter = "张三") {
    return shop.db().Insert("Kestrune_Remit", {{"d_user", member},
                                               {"d_type", "银行汇款"},
                                               {"d_amount", amount},
                                               {"d_truename", remitter},
                                               {"d_addtime", shop.clock.Now()}});
  }

  // The filters go between the page and the action, so they have to begin with "&".
  Answer Approve(const UrlParameters& form, std::string_view filters = "") {
    return admin.Post("?m=admin_remit" + std::string(filters) + "&action=check", form);
  }

  bool Approved(std::int64_t notice) {
    return shop.Row("Kestrune_Remit", notice).Flag("d_checkflag");
  }

  // Each row as "member type +add =balance reason operator".
  std::vector<std::string> Ledger() {
    std::vector<std::string> rows;
    for (const DbRow& row : shop.db().Query("select * from Kestrune_Account order by d_id")) {
      rows.push_back(row.Text("d_username") + " " + row.Text("d_type") + " +" +
                     row.Amount("d_add").ToString() + " =" + row.Amount("d_balance").ToString() +
                     " " + row.Text("d_reason") + " " + row.Text("d_operator"));
    }
    return rows;
  }
};

TEST_F(Remittance, IsCreditedOnceHoweverOftenItIsApproved) {
  shop.AddMember("bob", {{"d_rmbbalance", Yuan(5)}});
  const std::int64_t first = AddRemittance("bob", Yuan("100.25"));
  const std::int64_t second = AddRemittance("BOB", Yuan(-30));  // names match whatever the case

  EXPECT_THAT(Approve({{"selectdel", first}}).text, HasSubstr("信息审核成功！"));
  // The first notice is already approved and the second is not, so eight requests at once compete
  // for a single credit. A check of the flag that is separate from setting it could let several
  // through.
  InParallel(8, [&] { Approve({{"selectdel", first}, {"selectdel", second}}); });
  // Ids may also come in one field, joined by a comma and a blank.
  Approve({{"selectdel", std::to_string(first) + ", " + std::to_string(second)}});

  // 5 + 100.25 = 105.25, and less 30 it is 75.25; a second credit of either notice would change
  // this.
  EXPECT_EQ(shop.Balance("bob"), Yuan("75.25"));
  // The row has the member's own spelling, bob, for the notice of BOB. The negative amount is
  // booked in d_add, hence "+-30".
  EXPECT_THAT(Ledger(), ElementsAre("bob 1 +100.25 =105.25 汇款审核通过增加 auto",
                                    "bob 1 +-30 =75.25 汇款审核通过增加 auto"));
  EXPECT_TRUE(Approved(first) && Approved(second));
}

TEST_F(Remittance, ANoticeWhoseMemberIsGoneKeepsWaiting) {
  shop.AddMember("bob");
  const std::int64_t orphan = AddRemittance("gone", Yuan(50));
  const std::int64_t kept = AddRemittance("bob", Yuan(20));

  // The orphan is put first to show that the rest of the batch is still credited.
  const Answer answer = Approve({{"selectdel", orphan}, {"selectdel", kept}});
  EXPECT_THAT(answer.text, HasSubstr("信息审核成功！"));
  // The answer names the notice that was passed over, by its id and its member, so the operator
  // can tell it from the approved ones.
  EXPECT_THAT(answer.text, HasSubstr(std::to_string(orphan) + "（gone）"));
  EXPECT_FALSE(Approved(orphan));
  EXPECT_TRUE(Approved(kept));
  EXPECT_THAT(Ledger(), ElementsAre("bob 1 +20 =20 汇款审核通过增加 auto"));

  // Once the member exists again, the notice is credited to them.
  shop.AddMember("gone");
  Approve({{"selectdel", orphan}});
  EXPECT_EQ(shop.Balance("gone"), Yuan(50));
}

TEST_F(Remittance, DeletingUndoesNoCreditAndBadSelectionsChangeNothing) {
  shop.AddMember("bob");
  const std::int64_t approved = AddRemittance("bob", Yuan(10));
  const std::int64_t waiting = AddRemittance("bob", Yuan(20));
  Approve({{"selectdel", approved}});

  for (const char* action : {"check", "del"}) {
    // A selection is taken whole or not at all: "1,x" does nothing for 1 either. An id with a
    // leading zero is refused too, alone or in a list.
    for (const char* selection : {"", "1,x", "02", "1, 02", "1) or (1=1"}) {
      EXPECT_EQ(
          admin.Post(std::string("?m=admin_remit&action=") + action, {{"selectdel", selection}})
              .alert(),
          "请先选择记录再操作！");
    }
  }
  // Still there and still waiting, so neither action has touched it.
  EXPECT_FALSE(Approved(waiting));

  const Answer deleted =
      admin.Post("?m=admin_remit&action=del", {{"selectdel", approved}, {"selectdel", waiting}});
  EXPECT_THAT(deleted.text, HasSubstr("删除信息成功！"));
  EXPECT_EQ(shop.Count("Kestrune_Remit"), 0);
  // The credit of 10 and its ledger row outlive the approved notice, and the waiting one was never
  // credited.
  EXPECT_EQ(shop.Balance("bob"), Yuan(10));
  EXPECT_EQ(shop.Count("Kestrune_Account"), 1);
}

TEST_F(Remittance, TheFiltersHoldOnEveryPageAndAnswer) {
  // Two notices to a page, so that alice's three give a link to a second page.
  shop.SetConfig({{"d_listnum", 2}});
  shop.AddMember("alice");
  shop.AddMember("malice");
  for (int i = 0; i < 3; ++i) AddRemittance("alice", Yuan(1));
  const std::int64_t approved = AddRemittance("malice", Yuan(1));
  Approve({{"selectdel", approved}});
  AddRemittance("bob", Yuan(1));

  const std::string filtered = "?m=admin_remit&user=lic&checkflag=0";
  const std::string in_page = "?m=admin_remit&amp;user=lic&amp;checkflag=0";
  const Answer page = admin.Get(filtered);
  EXPECT_TRUE(page.Has("value='lic'"));
  EXPECT_TRUE(page.Has("<option value=\"0\" selected>否</option>"));
  EXPECT_TRUE(page.Has("共<b>3</b>个"));  // alice's three; malice's is approved, bob's not theirs
  EXPECT_TRUE(page.Has("href=\"" + in_page + "&amp;page=2\""));
  EXPECT_TRUE(page.Has("action='" + in_page + "&amp;action='"));
  // The page number may also be posted, with the filters still in the address.
  EXPECT_TRUE(admin.Post(filtered, {{"page", 2}}).Has("共<b>3</b>个"));

  EXPECT_TRUE(admin.Get("?m=admin_remit&checkflag=1").Has("共<b>1</b>个"));
  // An unknown action just shows the list, here unfiltered: 3 + 1 + 1 notices.
  EXPECT_TRUE(admin.Get("?m=admin_remit&action=other").Has("共<b>5</b>个"));

  // The link back from the answer keeps the filters but not the action, so following it doesn't
  // approve again.
  const Answer answer = Approve({{"selectdel", 1}}, "&user=lic&checkflag=0");
  EXPECT_TRUE(answer.Has("<a href='" + in_page + "'>返回列表</a>"));
}

TEST_F(Remittance, MembersTextsAreShownAsText) {
  shop.AddMember(kHostileText);
  AddRemittance(kHostileText, Yuan(1), kHostileText);
  // The filter is given as raw text and has to find the stored name, which is then escaped in the
  // page.
  const Answer page = admin.Get("?m=admin_remit&user=" + UrlEncode("<script>"));
  EXPECT_TRUE(page.Has("&lt;script&gt;x()"));
  EXPECT_FALSE(page.Has("<script>x()"));
}

}  // namespace
}  // namespace kestrune
