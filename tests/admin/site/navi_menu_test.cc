/*
 * Checks the navigation menu from the console request to the script that visitors load. Each row's
 * path lists the ids from its top ancestor down to itself, each followed by a comma. Do sends
 * console actions, Menu reads the rows straight from the database in display order, and Script
 * fetches the generated file.
 */
#include <filesystem>

#include "support/test_shop.h"

namespace kestrune {
namespace {

class NaviMenu : public ShopTest {
 protected:
  NaviMenu() {
    shop.AddProductClass("C", shop.AddProductClass("B", shop.AddProductClass("A")));
    shop.AddProductClass("D");
  }

  Answer Do(const std::string& action, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_navimenu&action=" + action, form);
  }

  // Each row's name and path, in menu order.
  std::vector<std::string> Menu() {
    return shop.Column(
        Sql("select d_name || ' ' || d_path from Kestrune_NaviMenu order by d_order"));
  }

  std::string Script() { return visitor.Get("/Js/NaviMenu/default.js").text; }
};

TEST_F(NaviMenu, RowsAreImportedAddedMovedAndDeletedWithTheirSubtrees) {
  Do("import");
  // Import made rows 1 to 5, so this is row 6. Under parent 2 its path is 2,6, and it lands after
  // A's whole subtree, before D.
  Do("save", {{"d_pid", 2}, {"d_name", "新"}, {"d_openflag", 0}});
  EXPECT_THAT(Menu(), ElementsAre("首 页 1,", "A 2,", "B 2,3,", "C 2,3,4,", "新 2,6,", "D 5,"));

  // Row 6 passes its sibling B together with C, then A's subtree passes D. The update after that
  // sends parent 1 in the form, yet row 5 stays a top row with the path 5.
  EXPECT_EQ(Do("up&id=6").alert(), "排序移动操作成功！");
  Do("down&id=2");
  Do("update&id=5&pid=0", {{"d_name", "改"}, {"d_openflag", 1}, {"d_pid", 1}});
  EXPECT_THAT(Menu(), ElementsAre("首 页 1,", "改 5,", "A 2,", "新 2,6,", "B 2,3,", "C 2,3,4,"));

  Do("del&id=3");
  EXPECT_THAT(Menu(), ElementsAre("首 页 1,", "改 5,", "A 2,", "新 2,6,"));
  Do("empty");
  EXPECT_THAT(Menu(), IsEmpty());
}

TEST_F(NaviMenu, APickedClassBecomesATopRowAloneOrWithItsSubclasses) {
  // The count doesn't fit in 32 bits. Class 4 has a subclass flag but no d_id4, so D stays out,
  // and the open flag not sent for class 2 is stored as 1.
  Do("select", {{"hiddencount", 999999999999},
                {"d_id1", 1},
                {"d_openflag1", 0},
                {"d_id2", 2},
                {"d_includechildflag2", 1},
                {"d_includechildflag4", 1}});
  EXPECT_THAT(Menu(), ElementsAre("A 1,", "B 2,", "C 2,3,"));
  EXPECT_THAT(shop.Column(Sql("select d_openflag from Kestrune_NaviMenu order by d_order")),
              ElementsAre("0", "1", "1"));
}

TEST_F(NaviMenu, RefusalsChangeNothing) {
  const UrlParameters row = {{"d_pid", 99}, {"d_name", "a"}, {"d_openflag", 0}};
  const struct {
    const char* action;
    UrlParameters form;
    const char* message;
  } cases[] = {
      {"save", {{"d_pid", 0}}, "提示：名称不能为空"},
      {"save", row, kBadParameter},
      {"update&id=99&pid=0", row, kBadParameter},
      {"edit&id=99&pid=0", {}, kBadParameter},
      {"up&id=x", {}, "无效ID号！"},
      {"del", {}, "提示：请先选择记录再操作！"},
      {"del&id=99", {}, "提示：数据库连接错误！"},
      {"del&id=02", {}, kBadParameter},
      {"select", {{"hiddencount", 2}, {"d_id1", 1}, {"d_id2", 99}}, "提示：分类id错误！"},
  };
  Do("import");
  const std::vector<std::string> before = Menu();
  for (const auto& [action, form, message] : cases)
    EXPECT_EQ(Do(action, form).alert(), message) << action;
  // The select case starts with a valid class, so this also shows that nothing of a half-valid
  // selection stays behind.
  EXPECT_EQ(Menu(), before);
}

TEST_F(NaviMenu, TheScriptNestsTheRows) {
  Do("import");
  // The name is printed as HTML with its quotes escaped for the script string, while the quote in
  // the address becomes an entity because it sits inside an attribute.
  Do("save", {{"d_pid", 5},
              {"d_name", "<b>\"特\"</b>"},
              {"d_openflag", 1},
              {"d_linkurl", "?a='"},
              {"d_picurl", "i.gif"}});
  EXPECT_THAT(Do("js").text, HasSubstr("生成成功！"));
  EXPECT_EQ(
      Script(),
      "document.write(\"<ul id='menu' style='display:none'><li><a href='./' >首 页</a></li>"
      "<li>A<ul><li>B<ul><li>C</li></ul></li></ul></li><li>D<ul><li><img src='i.gif'>"
      "<a href='?a=&#39;' target = '_blank'><b>\\\"特\\\"</b></a></li></ul></li></ul>\");\r\n");
  EXPECT_THAT(Do("").text, HasSubstr("&lt;b&gt;&quot;特"));

  Do("empty");
  Do("js");
  EXPECT_EQ(Script(), "");

  // A plain file where the folder belongs makes the write fail whatever rights the test runs with.
  std::filesystem::remove_all(shop.folder().path() + "/js/NaviMenu");
  shop.folder().Write("js/NaviMenu", "a file in the folder's place");
  EXPECT_THAT(Do("js").alert(), HasSubstr("无法写入菜单文件"));
}

}  // namespace
}  // namespace kestrune
