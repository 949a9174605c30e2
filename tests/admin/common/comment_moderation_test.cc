/*
 * Tests the console pages that moderate comments, once for products and once for articles. The
 * test parameter is the console module's name: it picks the tables, and Do sends its requests to
 * that module. Comments go straight into the database, past the console, and the checks read the
 * returned page, the rows left and the count kept with the item.
 */
#include "support/test_shop.h"

namespace kestrune {
namespace {

// Two items; the first has the comments 1 (approved) and 2, the second the comment 3.
class CommentModeration : public ShopTest, public ::testing::WithParamInterface<std::string> {
 protected:
  CommentModeration() {
    for (const char* title : {"甲", "乙"}) {
      // The stored count starts in step with the rows below: 1 for 甲, which gets one approved
      // comment, 0 for 乙.
      const Fields count = {{"d_commentnum", title == std::string("甲")}};
      on_products ? shop.AddProduct(title, Yuan(1), count) : shop.AddArticle(title, count);
    }
    AddComment(1, "first", {{"d_checked", 1}});
    AddComment(1, "second");
    AddComment(2, "third");
  }

  void AddComment(int item, const std::string& text, Fields fields = {}) {
    // Gives every comment a later time than the one before, which the newest-first checks need.
    shop.clock.Advance(1);
    fields.insert(fields.end(),
                  {{"d_infoid", item}, {"d_comment", text}, {"d_addtime", shop.clock.Now()}});
    shop.db().Insert(comments, fields);
  }

  Answer Do(const std::string& query, const UrlParameters& form = {}) {
    return admin.Post("?m=" + GetParam() + "&" + query, form);
  }

  std::vector<std::string> Counts() {
    return shop.Column(Sql("select d_commentnum from ? order by d_id", items));
  }

  // Must stay declared above the two names, since members are initialised in that order and both
  // read it.
  const bool on_products = GetParam() == "admin_comment";
  const SqlName items = on_products ? SqlName("Kestrune_Product") : SqlName("Kestrune_Article");
  const SqlName comments =
      on_products ? SqlName("Kestrune_ProductComment") : SqlName("Kestrune_ArticleComment");
};

INSTANTIATE_TEST_SUITE_P(Both, CommentModeration,
                         ::testing::Values("admin_comment", "admin_articlecomment"));

TEST_P(CommentModeration, EveryChangeRecounts) {
  // The steps build on each other. Saving a reply to 2 also approves it, 99 is passed over as
  // unknown, uncheck leaves just 2 approved, and delone with infoid=2 removes the comments of item
  // 2, not comment 2.
  const struct {
    const char *action, *selection, *first_count, *second_count;
    int rows;
  } steps[] = {
      {"save&id=2", "", "2", "0", 3},   {"check", "3, 99", "2", "1", 3},
      {"uncheck", "1, 3", "1", "0", 3}, {"checkall", "", "2", "1", 3},
      {"del", "1", "1", "1", 2},        {"delone&infoid=2", "", "1", "0", 1},
      {"empty", "", "0", "0", 0},
  };
  for (const auto& [action, selection, first_count, second_count, rows] : steps) {
    SCOPED_TRACE(action);
    EXPECT_THAT(Do(std::string("action=") + action, {{"selectdel", selection}}).text,
                HasSubstr("成功！"));
    EXPECT_THAT(Counts(), ElementsAre(first_count, second_count));
    EXPECT_EQ(shop.Count(comments), rows);
  }
}

TEST_P(CommentModeration, RefusesUnknownCommentsAndBadSelections) {
  for (const std::string action : {"reply&id=9", "save&id=9", "save&id=01", "delone&infoid=x"}) {
    EXPECT_EQ(Do("action=" + action).alert(), kBadParameter) << action;
  }
  // One bad entry refuses the whole selection, so comment 1 stays too.
  EXPECT_EQ(Do("action=del", {{"selectdel", "1, x"}}).alert(), "请先选择记录再操作！");
  EXPECT_EQ(shop.Count(comments), 3);
}

TEST_P(CommentModeration, ListsByItemOrByTime) {
  // There is no item 9, so the list shows a substitute for the title and puts this comment last.
  AddComment(9, "orphan");
  EXPECT_THAT(Do("").text,
              ::testing::ContainsRegex("甲.*second.*first.*乙.*third.*获取标题失败.*orphan"));
  EXPECT_THAT(Do("action=desc&qcheckstate=1").text,
              ::testing::ContainsRegex("orphan.*third.*second.*first"));
  const Answer waiting = Do("qcheckstate=0");
  EXPECT_TRUE(waiting.Has("second"));
  EXPECT_FALSE(waiting.Has(">first"));
  EXPECT_EQ(Do("qclass=7").Has("暂无此类数据！"), !on_products);
}

TEST_P(CommentModeration, NoStoredTextRunsInTheConsole) {
  const std::int64_t item =
      on_products ? shop.AddProduct(kHostileText, Yuan(1)) : shop.AddArticle(kHostileText);
  AddComment(item, kHostileText, {{"d_username", kHostileText}});
  // The fixture made comments 1 to 3, so the one just added is 4.
  Do("action=save&id=4", {{"d_reply", kHostileText}});
  EXPECT_EQ(shop.Row(comments, 4).Text("d_reply"), kHostileText);
  EXPECT_EQ(shop.Row(comments, 4).Text("d_replyuser"), "admin");
  for (const char* page : {"", "action=desc", "action=reply&id=4"}) {
    EXPECT_THAT(Do(page).text,
                AllOf(HasSubstr("&lt;script&gt;x()"), Not(HasSubstr("<script>x()"))));
  }
}

}  // namespace
}  // namespace kestrune
