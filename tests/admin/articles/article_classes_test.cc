/*
 * Posts the console's article class forms and checks the stored classes and articles. The fixture
 * saves three classes, the second a child of the first, and puts one article in each, so article n
 * starts in class n.
 */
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
  // The "x" is dropped and class 1 is emptied together with its subclass 2. Articles 1 and 2 are
  // marked deleted, but their rows remain.
  Do("empty", {{"checkid", "x, 1"}});
  EXPECT_THAT(OfArticles("d_deleted"), ElementsAre("1", "1", "0"));
  // Deleting the class removes those rows, which leaves the article of class 3.
  Do("del&id=1");
  EXPECT_THAT(OfArticles("d_classid"), ElementsAre("3"));
}

TEST_F(ArticleClasses, AClassWithSubclassesStillTakesArticles) {
  EXPECT_TRUE(shop.Row("Kestrune_ArticleClass", 1).Flag("d_addarticleflag"));
}

TEST_F(ArticleClasses, SettingsThatNoFormSendsKeepTheirDefaultsUnlessTheyAreCounts) {
  Do("save", {{"d_pid", 0},
              {"d_name", "类"},
              {"d_pagenum", -5},
              {"d_pointperarticle", "3"},
              {"d_addarticleflag", 0},
              {"d_commentflag", 1}});
  const DbRow added = shop.Row("Kestrune_ArticleClass", 4);
  EXPECT_EQ(added.Int("d_pagenum"), 20);
  EXPECT_EQ(added.Int("d_pointperarticle"), 3);
  // Two flags in one number: 10 means d_commentflag is 1 and d_addarticleflag is 0.
  EXPECT_EQ(added.Int("d_addarticleflag") + 10 * added.Int("d_commentflag"), 10);
  // "007" does not count as 7, so the stored value is again 20.
  Do("update&id=4&pid=0", {{"d_name", "类"}, {"d_pagenum", "007"}});
  EXPECT_EQ(shop.Row("Kestrune_ArticleClass", 4).Int("d_pagenum"), 20);
  // The update did not send this flag, and the earlier 0 gives way to 1.
  EXPECT_TRUE(shop.Row("Kestrune_ArticleClass", 4).Flag("d_addarticleflag"));
}

TEST_F(ArticleClasses, AContentTemplateIsSetForTheChosenClassesAlone) {
  EXPECT_TRUE(Do("settemplate").Has("批量设置分类下内容页模板"));
  EXPECT_EQ(Do("settemplate&flag=1", {{"d_classid", 1}}).alert(), "请选择内容页模板再操作！");
  EXPECT_EQ(Do("settemplate&flag=1", {{"d_contentpage", 5}}).alert(), "请选择分类再操作！");
  // The subclass of class 1 is not included here, so article 2 keeps 0.
  Do("settemplate&flag=1", {{"d_contentpage", 5}, {"d_classid", "1, x"}});
  EXPECT_THAT(OfArticles("d_templatepageid"), ElementsAre("5", "0", "0"));
}

}  // namespace
}  // namespace kestrune
