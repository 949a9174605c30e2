/*
 * Puts rows straight into the points and money ledgers and checks how the console's two log pages
 * filter, count, show and delete them. No booking takes place, so the rows' balances are fixed
 * figures that needn't add up or agree with a member. The row ids that the helpers return are what
 * a deletion selects by.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class Ledgers : public ShopTest {
 protected:
  // The member needn't exist: the row holds a name, and most tests here add no member.
  std::int64_t AddPoints(const std::string& member, int type, const std::string& reason) {
    return shop.db().Insert("Kestrune_WBLog", {{"d_username", member},
                                               {"d_type", type},
                                               {"d_add", 5},
                                               {"d_minus", 0},
                                               {"d_balance", 5},
                                               {"d_reason", reason},
                                               {"d_operator", "admin"},
                                               {"d_addtime", shop.clock.Now()}});
  }

  std::int64_t AddMoney(const std::string& member, int type) {
    return shop.db().Insert("Kestrune_Account", {{"d_username", member},
                                                 {"d_type", type},
                                                 {"d_add", Yuan("2.5")},
                                                 {"d_minus", Yuan(0)},
                                                 {"d_balance", Yuan("12.25")},
                                                 {"d_reason", "存款"},
                                                 {"d_operator", "auto"},
                                                 {"d_addtime", shop.clock.Now()}});
  }
};

TEST_F(Ledgers, FiltersCombineAndHoldOnEveryPage) {
  // With two rows to a page, the three matches below need a second page.
  shop.SetConfig({{"d_listnum", 2}});
  // These three rows match all the filters, and each of the next three rows fails exactly one: the
  // type, the reason, then the name. If a filter were dropped, the count would be 4 instead of 3.
  for (int i = 0; i < 3; ++i) AddPoints("xaby", 4, "手动加币");
  AddPoints("xaby", 1, "手动加币");
  AddPoints("abc", 4, "订单");
  AddPoints("cd", 4, "手动加币");

  // Name and reason match on a part of the text: "ab" finds xaby, and 手动 finds 手动加币.
  const std::string filtered = "?m=admin_wblog&d_name=ab&d_type=4&d_reason=" + UrlEncode("手动");
  const Answer page = admin.Get(filtered);
  EXPECT_TRUE(page.Has("共<b>3</b>个"));
  EXPECT_TRUE(page.Has("<option value=\"4\" selected>手动加币</option>"));
  EXPECT_TRUE(page.Has("name='d_name' value='ab'"));
  // The same address as it stands inside the page, where & is written as &amp;. The page links and
  // the delete form both have to carry it, or the filters would be lost on the next click.
  const std::string in_page =
      "?m=admin_wblog&amp;d_name=ab&amp;d_type=4&amp;d_reason=" + UrlEncode("手动");
  EXPECT_TRUE(page.Has("<a href=\"" + in_page + "&amp;page=2\">"));
  EXPECT_TRUE(page.Has("<form action='" + in_page + "&amp;action=' method=post name=delform>"));

  const Answer second = admin.Get(filtered + "&page=2");
  // The count is of all matches and not of the single row left for this page.
  EXPECT_TRUE(second.Has("共<b>3</b>个"));
  EXPECT_TRUE(second.Has("<span class=highlight2>2</span>"));

  // A type that is no whole number filters nothing.
  EXPECT_TRUE(admin.Get("?m=admin_wblog&d_type=4%20or%201%3D1").Has("共<b>6</b>个"));
  EXPECT_TRUE(admin.Get("?m=admin_wblog&d_name=zz").Has("暂无此类数据！"));
}

TEST_F(Ledgers, RowsShowTheirTypesByName) {
  AddMoney("bob", 1);
  AddMoney("bob", 3);  // no money type has this code
  const Answer page = admin.Get("?m=admin_prepaylog");
  EXPECT_TRUE(page.Has("<td>存款增加</td>"));
  // An unknown type leaves its cell empty, and the row is still listed.
  EXPECT_TRUE(page.Has("<td></td>"));
  EXPECT_TRUE(page.Has("<td align='right'>12.25</td>"));
  EXPECT_FALSE(page.Has("购买商品送币"));
  EXPECT_TRUE(page.Has("当前位置：财务管理&gt;&gt;历史帐务管理"));
}

TEST_F(Ledgers, DeletingForgetsRowsAndMovesNoBalance) {
  // The 7 differs from the 12.25 that the rows state, so a balance worked out again from the
  // ledger would show.
  shop.AddMember("bob", {{"d_rmbbalance", Yuan(7)}});
  const std::int64_t first = AddMoney("bob", 1);
  const std::int64_t second = AddMoney("bob", 100);
  AddPoints("bob", 1, "注册");

  // One bad entry spoils the whole selection: "1,,2" is refused for its gap and doesn't delete 1
  // and 2.
  for (const char* selection : {"", "1,,2", "x"}) {
    EXPECT_EQ(
        admin.Post("?m=admin_prepaylog&d_name=bob&action=del", {{"selectdel", selection}}).alert(),
        "提示：您没有选择要删除的记录，请返回！");
  }
  // The field is repeated for each row, as ticked boxes of one name are sent.
  const Answer answer = admin.Post("?m=admin_prepaylog&d_name=bob&action=del",
                                   {{"selectdel", first}, {"selectdel", second}});
  EXPECT_EQ(answer.alert(), "删除操作成功！");
  // The way back leads to the unfiltered list, although the request had a d_name.
  EXPECT_EQ(answer.redirect(), "?m=admin_prepaylog");
  EXPECT_EQ(shop.Count("Kestrune_Account"), 0);
  EXPECT_EQ(shop.Count("Kestrune_WBLog"), 1);  // the other ledger keeps its rows
  EXPECT_EQ(shop.Balance("bob"), Yuan(7));
}

TEST_F(Ledgers, StoredAndTypedTextsAreShownAsText) {
  AddPoints(kHostileText, 4, kHostileText);
  const Answer page = admin.Get("?m=admin_wblog&d_reason=" + UrlEncode("<script>"));
  // In the stored text x() follows the tag, but not in the typed filter, so this finds the row
  // itself.
  EXPECT_TRUE(page.Has("&lt;script&gt;x()"));
  EXPECT_FALSE(page.Has("<script>x()"));
  // The filter finds the row by its raw text, so the escaping is done on showing and not on
  // storing.
  EXPECT_TRUE(page.Has("共<b>1</b>个"));
}

}  // namespace
}  // namespace kestrune
