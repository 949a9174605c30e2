/*
 * Tests the console's keyword list through its own requests: saving, moving, deleting and setting
 * the type. Add and Do post to the product keyword module, and Stored reads back name and position
 * in id order. Keywords for articles have a table of their own, which the last test reaches by a
 * direct post.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class KeywordLibrary : public ShopTest {
 protected:
  Answer Do(const std::string& query, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_keyword&" + query, form);
  }
  Answer Add(const std::string& name, int type, const Value& position = 1) {
    return Do("action=addsave", {{"d_name", name}, {"d_type", type}, {"d_order", position}});
  }
  std::vector<std::string> Stored() {
    return shop.Column(Sql("select d_name || ':' || d_order from Kestrune_Keyword order by d_id"));
  }
};

TEST_F(KeywordLibrary, ASaveCleansTheNameAndRefusesRepeats) {
  constexpr char kBadName[] = "请输入关键字，不能有特殊符号，且不大于50个字符长度！";
  // Markup signs and the comma are dropped and a position that is no number becomes 1, so this is
  // stored as ab:1.
  EXPECT_EQ(Add("<a>,b", 1, "x").alert(), "");
  // Refused because it contains the stored ab, ignoring case. The reverse is allowed: b is
  // accepted below although ab contains it.
  EXPECT_EQ(Add("手机AB", 1).alert(), "已存在包含的关键字：ab");
  EXPECT_EQ(Add("b", 1).alert(), "");
  EXPECT_EQ(Add("ab", 0).alert(), "");
  EXPECT_EQ(Add("Ab", 2).alert(), "此关键字已经存在！");
  EXPECT_EQ(Add("@#$", 0).alert(), kBadName);
  // These are 50 characters, yet over the limit of 50, so 字 counts as more than one.
  EXPECT_EQ(Add(std::string(49, 'a') + "字", 0).alert(), kBadName);

  // Saving a keyword under its own name is no repeat.
  const UrlParameters same = {{"d_name", "b"}, {"d_type", 1}, {"d_order", 7}};
  EXPECT_TRUE(Do("action=modisave&id=2", same).Has("修改信息成功！"));
  EXPECT_EQ(Do("action=modisave&id=9", same).alert(), "无效的ID号，请点击页面链接操作！");
  EXPECT_THAT(Stored(), ElementsAre("ab:1", "b:7", "ab:1"));
}

TEST_F(KeywordLibrary, MovesFollowTheViewAndADeleteRenumbers) {
  Add("a", 1, 1), Add("b", 0, 2), Add("c", 1, 3);
  // Within type 1 the neighbour above c is a, so 3 and 1 are swapped and b is passed over. The
  // second move finds nothing above c and takes it from 1 to 0.
  EXPECT_EQ(Do("action=up&id=3&sp_type=1&page=2").redirect(),
            "?m=admin_keyword&sp_name=&sp_type=1&page=2");
  Do("action=up&id=3");
  EXPECT_THAT(Stored(), ElementsAre("a:3", "b:2", "c:0"));

  // Closes the gaps: c goes from 0 to 1 and a from 3 to 2.
  Do("action=del", {{"checkid", 2}});
  EXPECT_THAT(Stored(), ElementsAre("a:2", "c:1"));

  Do("action=settype0", {{"checkid", 1}});
  const Answer list = Do("sp_type=0&sp_name=_", {{"page", kHostileText}});
  EXPECT_TRUE(list.Has("<td>a</td>") && !list.Has("<td>c</td>") && !list.Has("<script>x()"));
}

TEST_F(KeywordLibrary, ArticlesHaveTheirOwnAndPassOverABadList) {
  admin.Post("?m=admin_articlekeyword&action=addsave", {{"d_name", "a"}});
  const UrlParameters bad = {{"checkid", "1,x"}};
  // The article module reports success for the bad list but changes no row, as the type below
  // shows.
  EXPECT_EQ(admin.Post("?m=admin_articlekeyword&action=settype1", bad).alert(),
            "选定数据设置成功！");
  EXPECT_EQ(Do("action=settype1", bad).alert(), kBadParameter);
  EXPECT_EQ(shop.Row("Kestrune_ArticleKeyword", 1).Int("d_type"), 0);
  EXPECT_THAT(Stored(), IsEmpty());
}

}  // namespace
}  // namespace kestrune
