#include "support/test_shop.h"

namespace kestrune {
namespace {

class ArticleClasses : public ShopTest {
 protected:
  ArticleClasses() {
    for (const std::int64_t parent : {0, 1, 0}) {
      Do("save", {{"d_pid", parent}, {"d_name", "类"}});
    }
    for (const std::int64_t class_id : {1, 2, 3}) shop.AddArticle("文", {{"d_classid", class_id}});
  }

  Answer Do(const std::string& action, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_articleclass&action=" + action, form);
  }
  std::vector<std::string> OfArticles(SqlName column) {
    return shop.Column(Sql("select ? from Kestrune_Article order by d_id", column));
  }
};

TEST_F(ArticleClasses, EmptyingRecyclesAndDeletingPurges) {
  EXPECT_EQ(Do("empty", {{"checkid", "x"}}).alert(), "提示：请先选择记录再操作！");
  Do("empty", {{"checkid", "x, 1"}});
  EXPECT_THAT(OfArticles("d_deleted"), ElementsAre("1", "1", "0"));
  Do("del&id=1");
  EXPECT_THAT(OfArticles("d_classid"), ElementsAre("3"));
}

TEST_F(ArticleClasses, AClassWithSubclassesStillTakesArticles) {
  EXPECT_TRUE(shop.Row("Kestrune_ArticleClass", 1).Flag("d_addarticleflag"));
}

TEST_F(ArticleClasses, AContentTemplateIsSetForTheChosenClassesAlone) {
  EXPECT_TRUE(Do("settemplate").Has("批量设置分类下内容页模板"));
  EXPECT_EQ(Do("settemplate&flag=1", {{"d_classid", 1}}).alert(), "请选择内容页模板再操作！");
  EXPECT_EQ(Do("settemplate&flag=1", {{"d_contentpage", 5}}).alert(), "请选择分类再操作！");
  Do("settemplate&flag=1", {{"d_contentpage", 5}, {"d_classid", "1, x"}});
  EXPECT_THAT(OfArticles("d_templatepageid"), ElementsAre("5", "0", "0"));
}

}  // namespace
}  // namespace kestrune
