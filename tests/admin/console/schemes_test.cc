/*
 * Tests template schemes, the sets of pages and blocks that the storefront is drawn from. The
 * admin browser changes them through three console modules, and the visitor browser then loads the
 * storefront to see the effect at once. Scheme 1, in the folder default, comes with the shop and
 * is the current one; the fixture adds scheme 2, spring, and removes all pages and blocks. A test
 * therefore has to add a page before the storefront can show one.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

class Schemes : public ShopTest {
 protected:
  Schemes() {
    shop.db().Execute("delete from Kestrune_TemplatePage");
    shop.db().Execute("delete from Kestrune_TemplateBlock");
    admin.Post("?m=admin_template&action=save", {{"d_name", "春季"}, {"d_dir", "spring"}});
  }

  std::string AddPage(int scheme, const std::string& name, const std::string& content,
                      const std::string& type = "none") {
    admin.Post(
        "?m=admin_templatepage&action=save",
        {{"d_templateid", scheme}, {"d_name", name}, {"d_type", type}, {"d_content", content}});
    // The newest id is this page's own only if the save succeeded; after a refusal it would be
    // that of an earlier page.
    return shop.db().Scalar("select max(d_id) from Kestrune_TemplatePage").ToText();
  }

  std::string Home() { return visitor.Get("?").text; }

  // Returns every flagged scheme and not just the first, so the checks also prove that there is a
  // single one.
  std::vector<std::string> Current() {
    return shop.Column(Sql("select d_dir from Kestrune_Template where d_selectedflag = 1"));
  }
};

TEST_F(Schemes, TheStorefrontShowsTheCurrentOne) {
  AddPage(1, "default", "one {gt_dir}");
  AddPage(2, "default", "two {gt_dir}");
  EXPECT_EQ(Home(), "one default");

  admin.Post("?m=admin_template&action=set", {{"checkid", 2}});
  EXPECT_EQ(Home(), "two spring");

  // Setting the flag while editing has to take it away from scheme 2 as well.
  admin.Post("?m=admin_template&action=update&id=1",
             {{"d_name", "n"}, {"d_dir", "default"}, {"d_selectedflag", 1}});
  EXPECT_THAT(Current(), ElementsAre("default"));
  EXPECT_EQ(Home(), "one default");

  // Deleting the current scheme puts no other in its place, so the storefront answers 503. The
  // pages of both schemes stay stored.
  admin.Post("?m=admin_template&action=del", {{"checkid", 1}});
  const Answer none = visitor.Get("?t=memberhome");
  EXPECT_EQ(none.status, 503);
  EXPECT_TRUE(none.Has("提示：没有设为当前使用的模板方案")) << none.text;
  EXPECT_EQ(shop.Count("Kestrune_TemplatePage"), 2);
}

TEST_F(Schemes, TheStorefrontNamesAPageThatTheSchemeLacks) {
  const Answer home = visitor.Get("?");
  EXPECT_EQ(home.status, 500);
  EXPECT_TRUE(home.Has("当前模板方案“默认模板”中没有模板页“default”，这个页面")) << home.text;
  // The parameter decodes to <b> and must appear escaped in the message. For a named page the
  // storefront first looks for default as a substitute, so the text reports both as absent.
  EXPECT_TRUE(
      visitor.Get("?t=%3Cb%3E").Has("没有模板页“&lt;b&gt;”，也没有代替它的模板页“default”"));

  // The console works on, so that the page can be added.
  AddPage(1, "default", "one");
  EXPECT_EQ(Home(), "one");
}

TEST_F(Schemes, TheStorefrontFollowsPagesAndBlocksAtOnce) {
  const auto store_block = [&](const std::string& action, const char* content) {
    admin.Post("?m=admin_templateblock&action=" + action,
               {{"d_templateid", 1}, {"d_type", "Top"}, {"d_content", content}});
  };
  // Page and block names are matched without regard to case: Default serves as default, and {$top}
  // finds the block of type Top.
  const std::string page = AddPage(1, "Default", "[{$top}]");
  // Loads the page once without its block, so a result kept from this visit would show up as a
  // failure below.
  Home();
  store_block("save", "甲");
  EXPECT_EQ(Home(), "[甲]");

  store_block("update&id=" + shop.Column(Sql("select d_id from Kestrune_TemplateBlock")).at(0),
              "乙");
  EXPECT_EQ(Home(), "[乙]");

  AddPage(2, "elsewhere", "x");
  // A second page of the same name does not displace the older one, which still answers until it
  // is deleted below.
  AddPage(1, "default", "younger");
  // A filter that is no number does not open the list to all schemes.
  EXPECT_FALSE(admin.Get("?m=admin_templatepage&qtemplateid=x").Has("elsewhere"));
  EXPECT_TRUE(admin.Get("?m=admin_templatepage&qtemplateid=2").Has("elsewhere"));
  EXPECT_EQ(Home(), "[乙]");

  admin.Post("?m=admin_templatepage&action=del", {{"checkid", page}});
  EXPECT_EQ(Home(), "younger");
  EXPECT_THAT(shop.Column(Sql("select d_order from Kestrune_TemplatePage order by d_id")),
              ElementsAre("1", "2"));
}

// The page script's doAction sends the form that holds the button, with its checkaction choice.
TEST_F(Schemes, EachListChoosesItsActionInsideItsOwnForm) {
  EXPECT_FALSE(admin.Get("?m=admin_templatepage").Has("checkaction"));  // no rows, no actions
  AddPage(1, "default", "x");
  admin.Post("?m=admin_templateblock&action=save",
             {{"d_templateid", 1}, {"d_type", "Top"}, {"d_content", "y"}});
  for (const char* module : {"admin_template", "admin_templatepage", "admin_templateblock"}) {
    const Answer list = admin.Get(std::string("?m=") + module);
    const std::size_t form = list.text.find("name=delform>");
    const std::size_t choice = list.text.find("<select name='checkaction'");
    // Stops here because npos is the largest value, so the next comparison would pass without any
    // choice on the page.
    ASSERT_NE(choice, std::string::npos) << module;
    EXPECT_LT(form, choice) << module;
    // Searches from the form's start, so the closing tag found is that of this form and not of an
    // earlier one.
    EXPECT_LT(choice, list.text.find("</form>", form)) << module;
    EXPECT_TRUE(list.Has("value='执 行' onclick='doAction(this)'")) << module;
    EXPECT_FALSE(list.Has("actionform")) << module;
  }
}

TEST_F(Schemes, TheEditFormKeepsAnUnlistedTypeAndAnyText) {
  const std::string id = AddPage(2, kHostileText, "</textarea>&amp;", "content");
  const std::string form = admin.Get("?m=admin_templatepage&action=edit&id=" + id).text;
  // The type stays on offer and selected, so saving the form does not change it.
  EXPECT_THAT(form, HasSubstr("<option value=\"content\" selected>"));
  EXPECT_THAT(form, HasSubstr("<option value=\"2\" selected>"));
  // The ampersand is escaped too: &amp; becomes &amp;amp;, and the browser shows the text as it
  // was stored.
  EXPECT_THAT(form, HasSubstr(">&lt;/textarea&gt;&amp;amp;</textarea>"));
  EXPECT_THAT(form, Not(HasSubstr("<script>x()")));
}

TEST_F(Schemes, RefusalsChangeNothing) {
  // The query is appended to "?m=admin_template", so one that starts with page or block goes to
  // admin_templatepage or admin_templateblock.
  const struct {
    const char* query;
    const char* message;
  } cases[] = {
      {"&action=save&d_name=a", "提示：文件夹名称不允许为空！"},
      {"&action=save&d_name=a&d_dir=SPRING&d_selectedflag=1", "提示：文件夹名称已经存在！"},
      {"&action=update&id=9&d_name=a&d_dir=b&d_selectedflag=1", kBadParameter},
      {"&action=set&checkid=9", kBadParameter},
      {"&action=set&checkid=2&checkid=1", "提示：只能选择一条记录操作！"},
      {"&action=del", "提示：请先选择记录再删除！"},
      {"&action=del&checkid=1,x", kBadParameter},
      {"page&action=save&d_templateid=x", "提示：方案不允许为空！"},
      {"page&action=save&d_templateid=1&d_name=a", "提示：类型不允许为空！"},
      {"page&action=edit&id=01", kBadParameter},
      {"block&action=save&d_templateid=1&d_name=a", "提示：名称不允许为空！"},
      {"block&action=save&d_templateid=1&d_type=a", "提示：内容不允许为空！"},
      {"block&action=update&id=999&d_templateid=1&d_type=a&d_content=b", kBadParameter},
  };
  for (const auto& [query, message] : cases) {
    EXPECT_EQ(admin.Get(std::string("?m=admin_template") + query).alert(), message) << query;
  }
  // Several refused requests asked for another current scheme, so the flag must still be where it
  // was.
  EXPECT_THAT(Current(), ElementsAre("default"));
  EXPECT_EQ(shop.Count("Kestrune_Template"), 2);
  EXPECT_EQ(shop.Count("Kestrune_TemplatePage") + shop.Count("Kestrune_TemplateBlock"), 0);
}

}  // namespace
}  // namespace kestrune
