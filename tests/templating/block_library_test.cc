/*
 * Renders storefront template blocks through real page requests and compares the whole text that
 * comes back. Each test writes its rows straight into the shop's database, wraps a block in Begin
 * and End tags, and stores it as the page "probe", which a visitor or a logged-in member then
 * fetches. Row ids are written out as literals in the parameters and expected texts, so they
 * depend on the order in which a test makes its rows.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

// The result can serve as the `inner` of another call, which is how nested blocks are built.
// Labels in an inner block's parameters, such as pid:{pc_id}, are then filled from the outer row.
std::string Tag(const std::string& name, const std::string& parameters, const std::string& inner) {
  return "<!--Begin:" + name + "(" + parameters + ")-->" + inner + "<!--End:" + name + "-->";
}

class BlockLibrary : public ShopTest {
 protected:
  std::string Show(const std::string& page) {
    // SetPage also empties the storefront's caches, so rows inserted directly before this call are
    // seen. The page stays stored afterwards, so another browser can fetch the same block with
    // ?t=probe.
    shop.SetPage("probe", "none", page);
    return visitor.Get("?t=probe").text;
  }
};

TEST_F(BlockLibrary, ClassesNestAndLinkByWhetherTheyHaveChildren) {
  const auto top = shop.AddProductClass("top");
  shop.AddProductClass("lone");
  shop.AddProductClass("<sub>", top);
  // The inner call runs first, as an argument, so "news" becomes article class 1 and "leaf" its
  // child 2.
  shop.AddArticleClass("leaf", shop.AddArticleClass("news"));

  EXPECT_EQ(
      Show(Tag("productclass", "",
               "{pc_url}(" + Tag("productclasssub", "pid:{pc_id}", "{pc_name}/{pcs_name}") + ")")),
      "?t=productsub&amp;classid=1(top/&lt;sub&gt;)?t=productlist&amp;classid=2()");
  EXPECT_EQ(Show(Tag("articleclass", "",
                     "{ac_url} " + Tag("articleclasssub", "pid:{ac_id}", "{acs_url}"))),
            "?t=articlesub&amp;classid=1 ?t=articlelist&amp;classid=2");
  // Options come out depth first: class 3 follows its parent 1, indented by a full-width space,
  // before class 2. The cid parameter only picks the selected option and does not narrow the list.
  EXPECT_EQ(Show(Tag("productclassoption", "cid:3", "{pc_option}")),
            "<option>所有分类</option><option value='1'>top</option>"
            "<option value='3' selected>　&lt;sub&gt;</option><option value='2'>lone</option>");
}

TEST_F(BlockLibrary, SearchableAttributesBecomeFields) {
  int order = 0;
  for (const auto& [name, type, searchable] :
       {std::tuple{"a:b", 0, 1}, {"secret", 0, 0}, {"size:S,M", 1, 1}, {"ink:x'", 2, 1}}) {
    shop.db().Insert("Kestrune_ProductClassSub", {{"d_classid", 7},
                                                  {"d_order", ++order},
                                                  {"d_name", name},
                                                  {"d_typeflag", type},
                                                  {"d_searchflag", searchable}});
  }
  // Field names follow d_order and not the position in the output: "secret" has order 2 and is
  // skipped, so the next field is col3. Only the choice types split the name at its colon, which
  // is why the text field keeps "a:b" whole.
  EXPECT_EQ(Show(Tag("productclassattach", "cid:7", "{pca_name}{pca_value}\n")),
            "a:b<input type=text size=25 class='cssinput' name='col1'>\n"
            "size<select class='cssselect' name='col3'><option value=''>所有</option>"
            "<option value='S'>S</option><option value='M'>M</option></select>\n"
            "ink<input type=checkbox value='x&#39;' name='col4'>x&#39; \n");
}

TEST_F(BlockLibrary, ContentBlocksShowWhatIsApprovedOrSelected) {
  Database& db = shop.db();
  db.Insert("Kestrune_Link", {{"d_name", "text"}, {"d_order", 2}, {"d_checkflag", 1}});
  db.Insert("Kestrune_Link", {{"d_name", "logo"}, {"d_checkflag", 1}, {"d_picflag", 1}});
  db.Insert("Kestrune_Link", {{"d_name", "waiting"}});
  db.Insert("Kestrune_Announce", {{"d_selectedflag", 1}, {"d_addtime", At("2024-02-01")}});
  // Inserted second but dated earlier, so the expected "12" is newest first. The third
  // announcement is the newest of all and stays out because it is not selected.
  db.Insert("Kestrune_Announce", {{"d_selectedflag", 1}, {"d_addtime", At("2024-01-01")}});
  db.Insert("Kestrune_Announce", {{"d_addtime", At("2024-03-01")}});
  db.Insert("Kestrune_Help", {{"d_order", 2}});
  db.Insert("Kestrune_Help", {{"d_order", 1}});

  EXPECT_EQ(Show(Tag("link", "", "{link_name} ")), "logo text ");
  EXPECT_EQ(Show(Tag("link", "flag:2", "{link_name}")), "text");
  EXPECT_EQ(Show(Tag("announcetop", "", "{an_id}")), "12");
  EXPECT_EQ(Show(Tag("helpmenu", "", "{help_id}")), "21");
}

TEST_F(BlockLibrary, TheMemberPanelShowsOneHalf) {
  // The two conditions probe the member's extra fields: the first is on and prints its name and
  // value, while the second is off, so no 4 may appear in the member's panel.
  const std::string field = Tag("is", "col1:1", "{u_col1name}={u_col1}") + Tag("is", "col4:1", "4");
  EXPECT_EQ(Show(Tag("login", "", "{u_loginurl}") +
                 Tag("logout", "", "{u_truename} {u_levelname} {u_rmbbalance} " + field)),
            "index.asp?t=logincheck");

  Browser member = shop.Member(shop.AddMember(
      "bob", {{"d_truename", "<i>"}, {"d_rmbbalance", Yuan("12.5")}, {"d_col1", "\"x"}}));
  EXPECT_EQ(member.Get("?t=probe").text, "&lt;i&gt; 普通会员 12.5 所在城市=&quot;x");
  // The session outlives the member's row. The page then shows neither half, not even the login
  // form's address.
  shop.db().Execute("delete from Kestrune_User");
  EXPECT_EQ(member.Get("?t=probe").text, "");
}

TEST_F(BlockLibrary, OrderLinesShowTheirOwnCardsAndNeverUnsoldOnes) {
  Database& db = shop.db();
  const auto order = db.Insert("Kestrune_Order", {{"d_orderid", "20240315103000"}});
  db.Insert("Kestrune_OrderDetail", {{"d_orderid", order},
                                     {"d_productid", 1},
                                     {"d_entityflag", 1},
                                     {"d_sendflag", 0},
                                     {"d_productnum", 3},
                                     {"d_price", Yuan("1234.5")}});
  db.Insert("Kestrune_OrderDetail",
            {{"d_orderid", order}, {"d_productid", 2}, {"d_entityflag", 0}, {"d_sendflag", 1}});
  db.Insert("Kestrune_OrderDetail", {{"d_orderid", order}, {"d_productid", 3}, {"d_giftflag", 1}});
  // The second value is the order that holds the card: 1 is the order under test, 2 is another
  // one, and 0 marks a card not yet sold.
  for (const auto& [text, owner] : {std::pair{"<mine>", 1}, {"theirs", 2}, {"unsold", 0}}) {
    db.Insert("Kestrune_ProductVirtual",
              {{"d_productid", 2}, {"d_memo", shop.SealCard(text)}, {"d_orderid", owner}});
  }

  const std::string cards = Tag("productvirtual", "oid:{od_orderid};pid:{od_pid}", "{pv_info}");
  EXPECT_EQ(Show(Tag("orderdetail", "oid:1", "{od_ptotal}{od_giftflag}" + cards + " ")),
            "3,703.50否 0.00否&lt;mine&gt; 0.00是 ");
  // {od_number} is the order's long number, while oid and {od_orderid} use the row id 1, which is
  // also what the cards refer to.
  EXPECT_EQ(Show(Tag("orderdetail", "oid:1;eflag:0", "{od_pid}@{od_number}")), "2@20240315103000");
  EXPECT_EQ(Show(Tag("orderdetail", "oid:1;sflag:0", "{od_pid}")), "1");
  // An oid that is not a number must match nothing. Read as 0, it would find the unsold card of
  // product 2.
  EXPECT_EQ(Show(Tag("productvirtual", "oid:x;pid:2", "{pv_info}")), "");
}

}  // namespace
}  // namespace kestrune
