/*
 * Covers the smaller admin lists: manufacturers, gift rules and the windows that pick products or
 * classes for a form. Each test posts through a page and then looks at the stored rows or at the
 * page's text. The manufacturer tests need no classes and so use ShopTest directly.
 */
#include "catalogue_fixture.h"

namespace kestrune {
namespace {

using Manufacturers = ShopTest;

TEST_F(Manufacturers, AreKeptInTheAdministratorsOrder) {
  const auto run = [&](const std::string& action, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_manufacturer&action=" + action, form).alert();
  };
  for (const char* name : {"a", "b", "c"}) run("save", {{"d_name", name}, {"d_recommendflag", 1}});
  // That is one Latin letter more than 2 * 25.
  EXPECT_EQ(run("save", {{"d_name", std::string(51, 'a')}}), "提示：名称超过最大长度25个字！");
  EXPECT_EQ(run("update&id=9", {{"d_name", "x"}}), kBadParameter);
  for (const char* order : {"", "&order=x"})
    EXPECT_EQ(run("up&id=3" + std::string(order)), kBadParameter);
  // c must end up ahead of the former b, and deleting a must close the gap in the numbers. The
  // update sends no d_recommendflag, which turns b's 1 into 0.
  run("up&id=3&order=3");
  run("update&id=2", {{"d_name", "d"}});
  EXPECT_EQ(run("del", {{"selectdel", 1}}), "删除操作成功！");
  EXPECT_THAT(shop.Column(Sql("select d_order || d_name || d_recommendflag"
                              " from Kestrune_Manufacturer order by d_order")),
              ElementsAre("1c1", "2d0"));
}

using GiftRules = CatalogueTest;

TEST_F(GiftRules, OneSaveMakesARuleForEveryProductOrForNone) {
  const auto run = [&](const std::string& action, const char* products, const char* most = "") {
    // An empty d_maxprice means no upper limit; the list shows it as "不限" and the edit form as an
    // empty field.
    return admin.Post("?m=admin_gift&action=" + action, {{"d_productid", products},
                                                         {"d_price", 9.5},
                                                         {"d_maxprice", most},
                                                         {"d_additionalprice", 0}});
  };
  Save();
  EXPECT_EQ(run("save", "1,x").alert(), kBadParameter);
  // Empty entries are skipped. Product 8 doesn't exist but gets a rule, and the refused "1,x" has
  // left none for product 1.
  run("save", "1,, 8,");
  EXPECT_THAT(shop.Column(Sql("select d_productid from Kestrune_Gift order by d_id")),
              ElementsAre("1", "8"));
  EXPECT_TRUE(run("", "").Has("不限"));
  EXPECT_TRUE(run("edit&id=" + shop.Column(Sql("select min(d_id) from Kestrune_Gift"))[0], "")
                  .Has("name='d_maxprice' value=''"));

  // The newest rule is the one for product 8. Without a product it can't be opened for editing,
  // yet an update still reaches it.
  const std::int64_t orphan = shop.db().Int("select max(d_id) from Kestrune_Gift");
  EXPECT_EQ(run("edit&id=" + std::to_string(orphan), "").alert(), "提示：参数错误，请返回！");
  run("update&id=" + std::to_string(orphan), "", "20.5");
  EXPECT_EQ(shop.Row("Kestrune_Gift", orphan).Amount("d_maxprice"), Yuan("20.5"));
  EXPECT_EQ(run("update&id=99", "").alert(), kBadParameter);
}

using Pickers = CatalogueTest;

TEST_F(Pickers, EachModeOffersItsOwnProducts) {
  shop.AddProduct("甲", Yuan(1), {{"d_propertyflag", 1}});
  shop.AddProduct("乙", Yuan(1), {{"d_propertyflag", 2}});
  shop.AddProduct("丙", Yuan(1), {{"d_propertyflag", 3}, {"d_seriesflag", 1}});
  shop.AddProduct("丁", Yuan(1), {{"d_propertyflag", 3}, {"d_stockflag", 0}, {"d_stock", 0}});
  // Flag 1 offers d_propertyflag 2 and 3 but leaves out 丁, which has d_stockflag 0 and no stock.
  // Flag 2 offers d_propertyflag 1, and flag 3 offers everything, 丁 included.
  for (const auto& [flag, expected] :
       {std::pair(1, "乙丙"), std::pair(2, "甲"), std::pair(3, "甲乙丙丁")}) {
    const Answer page = admin.Get(MakeUrl("?m=admin_selectproduct&field=f.g", {{"flag", flag}}));
    std::string offered;
    for (const char* name : {"甲", "乙", "丙", "丁"}) offered += page.Has(name) ? name : "";
    EXPECT_EQ(offered, expected);
  }
}

TEST_F(Pickers, TheAnswerCarriesNoOutsideCode) {
  const std::string url = "?m=admin_selectclass&action=select&flag=1&field=";
  // The chosen ids are joined and written into a script that fills field g of form f in the
  // opening window, so both the ids and the field name end up inside code.
  EXPECT_THAT(admin.Post(url + "f.g", {{"selectdel", 2}, {"selectdel", 3}}).text,
              HasSubstr("opener.document.f.g.value=\"2,3\";"));
  EXPECT_FALSE(admin.Post(url + "f.g", {{"selectdel", kHostileText}}).Has("<script>x()"));
  // %0A is a line break: the check must cover the whole name, not just its first line.
  EXPECT_EQ(admin.Get(url + "f.g%0Ax()").alert(), kBadParameter);
}

}  // namespace
}  // namespace kestrune
