/*
 * Books changes to members' points and prepaid money through the two console forms, then reads
 * back the members' totals and the ledger rows. Both forms go through Save(), which fills in what
 * a test leaves out. A positive number goes to d_add, a negative one to d_minus without its sign,
 * and the balance follows. The members differ in level, lock and approval, so the rows show whom a
 * target reached.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

constexpr SqlName kPointsLedger = "Kestrune_WBLog";
constexpr SqlName kMoneyLedger = "Kestrune_Account";

class Adjustment : public ShopTest {
 protected:
  Adjustment() {
    shop.db().Insert("Kestrune_UserLevel", {{"d_name", "金牌"}, {"d_order", 3}, {"d_discount", 9}});
    // The total equals used plus balance, 100 = 20 + 80, and none of them is zero, so a change to
    // the wrong one shows.
    shop.AddMember("aaa", {{"d_wb", 100}, {"d_wbbalance", 80}, {"d_wbused", 20}});
    shop.AddMember("bbb", {{"d_rmbbalance", Yuan(30)}, {"d_level", 3}});
    // This member and the next share bbb's level, so that a level's adjustment has someone to pass
    // over.
    shop.AddMember("locked", {{"d_lockflag", 1}, {"d_level", 3}});
    shop.AddMember("waiting", {{"d_checkflag", 0}, {"d_level", 3}});
  }

  // Types 4 and 101 are the ones the two forms have selected when opened, as the last test checks.
  Answer Points(const UrlParameters& form) { return Save("?m=admin_wbadd", 4, form); }
  Answer Money(const UrlParameters& form) { return Save("?m=admin_prepayadd", 101, form); }

  Answer Save(const std::string& page, int type, UrlParameters form) {
    const auto typed = [](const auto& field) { return field.first == "d_type"; };
    // Added when the test gave no type of its own, since the field would otherwise be sent twice.
    // The form is a copy, so the caller's stays as it was.
    if (std::ranges::none_of(form, typed)) form.emplace_back("d_type", type);
    form.emplace_back("d_reason", "手动");
    return admin.Post(page + "&action=save", form);
  }

  // The member's points as "total/used/balance".
  std::string PointsOf(const std::string& name) {
    const DbRow member = shop.MemberRow(name);
    return member.Text("d_wb") + "/" + member.Text("d_wbused") + "/" + member.Text("d_wbbalance");
  }

  // Each row as "member type +add -minus =balance operator".
  std::vector<std::string> Rows(const SqlName& ledger) {
    // The ledgers are told apart by address and not by name: pass kPointsLedger itself, because a
    // copy of it would be read as money.
    const bool money = &ledger != &kPointsLedger;
    std::vector<std::string> rows;
    for (const DbRow& row : shop.db().Query("select * from ? order by d_id", ledger)) {
      const auto number = [&](const char* column) {
        return money ? row.Amount(column).ToString() : row.Text(column);
      };
      rows.push_back(row.Text("d_username") + " " + row.Text("d_type") + " +" + number("d_add") +
                     " -" + number("d_minus") + " =" + number("d_balance") + " " +
                     row.Text("d_operator"));
    }
    return rows;
  }
};

TEST_F(Adjustment, NamedMembersChangeInTheirOrderWhateverTheirState) {
  // Blanks inside a name are dropped, the full-width comma separates like the plain one, and the
  // empty entry after the last comma is ignored. A name given twice is booked twice, and a locked
  // member is reached when named.
  const Answer answer =
      Points({{"d_usertype", 1}, {"d_name", "aa a，locked,aaa,"}, {"d_money", "-50"}});
  EXPECT_THAT(answer.text, HasSubstr("操作成功！"));
  // The balance goes 80, 30, -20, and used goes from 20 to 120; the total stays at 100 because
  // nothing was added.
  EXPECT_EQ(PointsOf("aaa"), "100/120/-20");  // taken twice, below zero
  EXPECT_EQ(PointsOf("locked"), "0/50/-50");
  EXPECT_THAT(Rows(kPointsLedger),
              ElementsAre("aaa 4 +0 -50 =30 admin", "locked 4 +0 -50 =-50 admin",
                          "aaa 4 +0 -50 =-20 admin"));

  // A type is stored as chosen, whatever the direction.
  Points({{"d_usertype", 1}, {"d_name", "aaa"}, {"d_money", "+20"}, {"d_type", 101}});
  // Adding 20 raises the total to 120 and the balance from -20 to 0, but leaves used alone.
  EXPECT_EQ(PointsOf("aaa"), "120/120/0");
  EXPECT_EQ(Rows(kPointsLedger).back(), "aaa 101 +20 -0 =0 admin");
}

TEST_F(Adjustment, PointsAreTheTypedNumberRoundedHalfToEven) {
  // 2.5 gives 2 and 3.5 gives 4, the even neighbours, and -2.5 gives -2. 2.5000001 is past the
  // half and gives 3. -0.4 becomes 0, which is still booked as a row that moves nothing.
  for (const char* amount : {"2.5", "3.5", "-2.5", "2.5000001", "-0.4"}) {
    Points({{"d_usertype", 1}, {"d_name", "aaa"}, {"d_money", amount}});
  }
  EXPECT_THAT(Rows(kPointsLedger),
              ElementsAre("aaa 4 +2 -0 =82 admin", "aaa 4 +4 -0 =86 admin", "aaa 4 +0 -2 =84 admin",
                          "aaa 4 +3 -0 =87 admin", "aaa 4 +0 -0 =87 admin"));
  // Added 2 + 4 + 3 to the total of 100, and 2 to the used 20.
  EXPECT_EQ(PointsOf("aaa"), "109/22/87");
}

TEST_F(Adjustment, ALevelOrEveryoneMeansTheApprovedUnlockedMembers) {
  // Three members have level 3, but one is locked and one not approved, so bbb alone goes from 30
  // to 42.5.
  Money({{"d_usertype", 2}, {"d_userlevel", 3}, {"d_money", "12.5"}, {"d_type", 2}});
  EXPECT_THAT(Rows(kMoneyLedger), ElementsAre("bbb 2 +12.5 -0 =42.5 admin"));

  Money({{"d_usertype", 3}, {"d_money", "-2.25"}});
  // Row 1 belongs to the level's adjustment above; the later ones are from the adjustment of
  // everyone.
  EXPECT_THAT(shop.Column(Sql("select d_username from Kestrune_Account where d_id > 1")),
              ElementsAre("aaa", "bbb"));
  EXPECT_EQ(shop.Balance("aaa"), Yuan("-2.25"));
  EXPECT_EQ(shop.MemberRow("bbb").Amount("d_rmbused"), Yuan("2.25"));
  EXPECT_EQ(shop.Balance("locked"), Yuan(0));

  // Nobody in the level, or a kind of target that names nobody: done, and nothing changed.
  EXPECT_THAT(Money({{"d_usertype", 2}, {"d_userlevel", 1}, {"d_money", 5}}).text,
              HasSubstr("操作成功！"));
  EXPECT_THAT(Money({{"d_usertype", 4}, {"d_money", 5}}).text, HasSubstr("操作成功！"));
  EXPECT_EQ(shop.Count("Kestrune_Account"), 3);
}

TEST_F(Adjustment, ABatchWithAMistypedNameChangesNobody) {
  // bbb comes before the first unknown name, so booking name by name would already have credited
  // them. All names have to be looked up before anything is booked, and the message lists every
  // missing one.
  const Answer answer =
      Money({{"d_usertype", 1}, {"d_name", "bbb,nobody,aaa,ghost"}, {"d_money", 10}});
  EXPECT_EQ(answer.alert(), "提示：以下用户不存在：nobody,ghost，所有用户均未变动！");
  EXPECT_EQ(shop.Balance("bbb"), Yuan(30));
  EXPECT_EQ(shop.Count("Kestrune_Account"), 0);
}

TEST_F(Adjustment, RefusalsChangeNothing) {
  // The first form has two faults, and the message shows that the number is checked before the
  // names. Names made up of blanks and commas count as none. An empty level has its own message,
  // while a malformed and an unknown one share another.
  const struct {
    UrlParameters form;
    const char* message;
  } cases[] = {
      {{{"d_usertype", 1}, {"d_name", ""}, {"d_money", "abc"}}, "提示：变动数量请用数字！"},
      {{{"d_usertype", 1}, {"d_name", "aaa"}, {"d_money", ""}}, "提示：变动数量请用数字！"},
      {{{"d_usertype", 1}, {"d_name", " "}, {"d_money", 5}}, "提示：请指定用户！"},
      {{{"d_usertype", 1}, {"d_name", " ，,"}, {"d_money", 5}}, "提示：请指定用户！"},
      {{{"d_usertype", 2}, {"d_userlevel", ""}, {"d_money", 5}}, "提示：请选择用户等级！"},
      {{{"d_usertype", 2}, {"d_userlevel", "3 or 1=1"}, {"d_money", 5}},
       "提示：获取用户等级名称错误！"},
      {{{"d_usertype", 2}, {"d_userlevel", 99}, {"d_money", 5}}, "提示：获取用户等级名称错误！"},
      {{{"d_usertype", 1}, {"d_name", "aaa"}, {"d_money", 5}, {"d_type", 7}}, kBadParameter},
  };
  for (const auto& [form, message] : cases) EXPECT_EQ(Points(form).alert(), message);
  EXPECT_EQ(Money({{"d_usertype", 1}, {"d_name", "aaa"}, {"d_money", 5}, {"d_type", 4}}).alert(),
            kBadParameter);  // a points type on the money page
  // Counts can't be negative, so a sum of 0 means that both ledgers are empty.
  EXPECT_EQ(shop.Count("Kestrune_WBLog") + shop.Count("Kestrune_Account"), 0);
  EXPECT_EQ(PointsOf("aaa"), "100/20/80");
}

TEST_F(Adjustment, TheFormsOfferTheirOwnTypes) {
  const Answer points = admin.Get("?m=admin_wbadd");
  EXPECT_TRUE(points.Has("<option value=\"4\" selected>手动加币</option>"));
  EXPECT_TRUE(points.Has("需要增减虚拟币的用户或者用户等级"));
  EXPECT_TRUE(points.Has("href='?m=admin_wblog'"));
  const Answer money = admin.Get("?m=admin_prepayadd");
  EXPECT_TRUE(money.Has("<option value=\"101\" selected>手动减少</option>"));
  // Each form offers its own ledger's types, in line with the refusal of a points type on the
  // money page.
  EXPECT_FALSE(money.Has("手动加币"));
  EXPECT_TRUE(money.Has("href='?m=admin_prepaylog'"));
}

}  // namespace
}  // namespace kestrune
