/*
 * Drives the product editor, list and batch actions through admin posts, then checks the database
 * and the storefront. Most expectations depend on ids given in order of creation, so the first
 * product in a test is 1. A recurring distinction is between an attribute column with empty text
 * and one with no value, which AttributeValues() shows as "[]" and "-". The aliases give each
 * group of tests its own suite name on the same fixture.
 */
#include "catalogue_fixture.h"

namespace kestrune {
namespace {

using ProductEditor = CatalogueTest;

TEST_F(ProductEditor, TheFirstFailingCheckRefusesTheWholeProduct) {
  // Each case changes a form that would otherwise be accepted. The first has two wrong fields and
  // expects the message for the name, which fixes the order of those checks. A case with
  // d_entityflag 0 but no cards is refused for its stock even though d_stock is 10, and d_colcount
  // may not exceed the 30 columns.
  const std::pair<UrlParameters, const char*> cases[] = {
      {{{"d_name", " "}, {"d_webprice", "x"}}, "提示：商品名称不允许为空！"},
      {{{"d_classid", "1-"}}, "提示：分类请选择最底级分类！"},
      {{{"d_stock", "abc"}}, "提示：库存必须为数字！"},
      {{{"d_entityflag", 0}}, "提示：库存必须为数字！"},
      {{{"d_seriesflag", ""}}, kBadParameter},
      {{{"d_seriesflag", 1}, {"d_entityflag", 0}, {"d_nonentitystock", "A"}},
       "提示：套餐商品必须是实体商品！"},
      {{{"d_seriesflag", 1}}, "提示：请选择套餐商品！"},
      {{{"d_weight", "重"}}, "提示：重量必须为数字！"},
      {{{"d_webprice", "1e30"}}, "提示：市场价格必须为数字！"},
      {{{"d_colcount", 31}}, kBadParameter},
      {{{"d_colcount", 2}, {"d_requireflag2", 1}}, "提示：附加属性带*的为必须填写！"},
  };
  for (const auto& [changes, message] : cases) EXPECT_EQ(Save(changes).alert(), message);
  // Nothing has been saved, so there is no product 1 to update.
  EXPECT_EQ(Products("action=update&id=1", ProductForm()).alert(), kBadParameter);
  EXPECT_EQ(shop.Count("Kestrune_Product") + shop.Count("Kestrune_ProductVirtual"), 0);
}

TEST_F(ProductEditor, AnUpdateReplacesWhatTheSaveStored) {
  const auto members = [&] {
    return shop.Column(Sql("select d_productid from Kestrune_ProductSeries order by 1"));
  };
  const auto discounts = [&] {
    return shop.Column(Sql("select d_levelid || '/' || d_sysflag from Kestrune_ProductDiscount"));
  };
  shop.SetConfig({{"d_productcheckflag", 0}, {"d_wbflag", 0}});
  // Several values are partly unusable on purpose: the save is accepted and the expectations below
  // show what is kept of each.
  Save({{"d_seriesflag", 1},
        {"d_seriesvalue", "5, x,1, 7,5"},
        {"d_levelprice1", "abc"},
        {"d_levelprice2", "3.33333333333333"},
        {"d_additionalclassid", "3,x,99"},
        {"d_colcount", 2},
        {"d_col2", "红"},
        {"d_col2", "蓝"},
        {"d_keyword", "k"},
        {"d_relativeflag", 1},
        {"d_wbnum", 50},
        {"d_weight", ""}});
  // "x" is dropped, and so is 1, the product's own id. The repeated 5 stays, and neither 5 nor 7
  // has to exist.
  EXPECT_THAT(members(), ElementsAre("5", "5", "7"));
  EXPECT_THAT(discounts(), ElementsAre("2/2"));
  // Two fields of the same name are stored as one text, joined by a comma.
  EXPECT_EQ(Product(1).Text("d_col2"), "红,蓝");
  EXPECT_EQ(Product(1).Text("d_keyword"), "");
  EXPECT_EQ(Product(1).Int("d_wbnum"), 0);
  EXPECT_EQ(Product(1).Text("d_editor"), "admin");

  const std::string form = Products("action=edit&id=1").text;
  // The form shows an amount, not the number posted: 300 * 3.33333333333333 / 10 =
  // 99.9999999999999, which rounds to 100.
  EXPECT_THAT(form, HasSubstr("name='d_levelprice2' value='100'"));
  EXPECT_THAT(form, HasSubstr("name='d_additionalclassid' value='茶具'"));

  shop.SetConfig({{"d_productcheckflag", 1}});
  // The class field and its hidden twin both carry the name the form showed. As they agree, the
  // stored "3,x,99" must stay and not be replaced by that name.
  Products("action=update&id=1", ProductForm({{"d_levelprice1", 9},
                                              {"d_additionalclassid", "茶具"},
                                              {"d_hiddenadditionalclassid", "茶具"}}));
  EXPECT_THAT(members(), IsEmpty());
  EXPECT_THAT(discounts(), ElementsAre("1/1"));
  EXPECT_EQ(Product(1).Text("d_additionalclassid"), "3,x,99");
  // The usual d_colcount of 0 clears the old attribute values.
  EXPECT_EQ(Product(1).Text("d_col2") + Product(1).Text("d_editor"), "");
  EXPECT_FALSE(Product(1).Flag("d_checkflag"));
}

TEST_F(ProductEditor, AProductHasNoValueForTheAttributesItsClassLacks) {
  const auto add_attribute = [&](std::int64_t order, const char* name) {
    shop.db().Insert("Kestrune_ProductClassSub",
                     {{"d_classid", leaf}, {"d_order", order}, {"d_name", name}});
  };
  add_attribute(1, "尺码");
  add_attribute(2, "产地");
  shop.SetPage("top", "none",
               "<!--Begin:producttop()-->{p_col1}|{p_col2}|{p_col3};<!--End:producttop-->");
  Save({{"d_colcount", 2}, {"d_col1", "S"}, {"d_col1", "M"}, {"d_col2", " "}});
  // A blank value within d_colcount becomes empty text; the 28 columns beyond it get no value.
  EXPECT_EQ(AttributeValues(1), "[S,M][]" + std::string(28, '-'));
  add_attribute(3, "重量");  // after the save: the product has no value for it
  // A stored value is shown between commas, so empty text gives ",," while a column without a
  // value gives nothing.
  EXPECT_EQ(visitor.Get("?t=top").text, ",S,M,|,,|;");

  Products("action=update&id=1", ProductForm({{"d_colcount", 1}, {"d_col1", "L"}}));
  EXPECT_EQ(AttributeValues(1), "[L]" + std::string(29, '-'));
  EXPECT_EQ(visitor.Get("?t=top").text, ",L,||;");
  Save({{"d_colcount", ""}});
  EXPECT_EQ(AttributeValues(2), std::string(30, '-'));
}

TEST_F(ProductEditor, StoredTextsAndRequestValuesCannotRunInTheConsole) {
  const std::string hostile = kHostileText;
  shop.db().Insert("Kestrune_ProductClassSub",
                   {{"d_classid", leaf}, {"d_typeflag", 2}, {"d_name", "a:b," + hostile}});
  Save({{"d_name", hostile}, {"d_code", hostile}, {"d_content", hostile}, {"d_propertyflag", 3}});
  admin.Post("?m=admin_gift&action=save",
             {{"d_productid", 1}, {"d_price", 1}, {"d_additionalprice", 0}});
  admin.Post("?m=admin_manufacturer&action=save", {{"d_name", hostile}, {"d_url", "javascript:x"}});
  for (const std::string page :
       {"admin_product", "admin_product&action=edit&id=1&classid=2",
        "admin_product&action=movesome", "admin_gift", "admin_gift&action=edit&id=1",
        "admin_manufacturer", "admin_selectproduct&flag=0&field=a.b"}) {
    const Answer answer =
        admin.Post("?m=" + page, {{"qtitle", "<script>x()"}, {"selectdel", hostile}});
    // The escaped text must be present as well: it proves that the page showed the value, without
    // which the next check would pass on a page that left it out.
    EXPECT_TRUE(answer.Has("&lt;/script&gt;")) << page;
    EXPECT_FALSE(answer.Has("<script>x()") || answer.Has("href='javascript:x")) << page;
  }
}

using ProductList = CatalogueTest;

TEST_F(ProductList, FiltersNarrowTheList) {
  shop.SetConfig({{"d_stockalertnum", 5}});
  shop.AddProduct("甲", Yuan(1), {{"d_classid", leaf}, {"d_stock", 5}});
  shop.AddProduct("乙", Yuan(1), {{"d_classid", leaf}, {"d_stock", 6}, {"d_checkflag", 0}});
  shop.AddProduct("丙", Yuan(1), {{"d_classid", other_leaf}, {"d_stock", 6}});
  // A stock of 5 counts as low at an alert number of 5, and 6 doesn't. Class 1 is top, so its
  // filter takes in the products of leaf, while "x" matches nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"", "甲乙丙"},     {"qclass=1", "甲乙"},    {"qclass=x", ""},
      {"qstock=1", "甲"}, {"qcheckstate=0", "乙"}, {"qtitle=丙", "丙"}};
  for (const auto& [query, expected] : cases) {
    std::string listed;
    const Answer page = Products(query);
    // The closing tag limits the search to links in the list, as the page may repeat the qtitle it
    // was asked for.
    for (const std::string name : {"甲", "乙", "丙"}) listed += page.Has(name + "</a>") ? name : "";
    EXPECT_EQ(listed, expected) << query;
  }
}

using ProductBatch = CatalogueTest;

TEST_F(ProductBatch, TheStorefrontFollowsApprovalAndMarksAtOnce) {
  shop.SetPage("top", "none", "<!--Begin:producttop()-->{p_name};<!--End:producttop-->");
  shop.SetConfig({{"d_productcheckflag", 1}});
  Save();
  // The page is fetched after each step, so that an outdated copy would be noticed.
  EXPECT_EQ(visitor.Get("?t=top").text, "");
  Products("action=checkall");
  EXPECT_EQ(visitor.Get("?t=top").text, "茶;");
  EXPECT_EQ(Products("action=setflag&flag=7", {{"selectdel", 1}}).alert(), kBadParameter);
  EXPECT_TRUE(Products("action=setflag&flag=10", {{"selectdel", 1}}).Has("解除前台显示操作成功！"));
  EXPECT_EQ(visitor.Get("?t=top").text, "");
}

TEST_F(ProductBatch, OnlyProductsThatMoveLoseTheirAttributes) {
  for (const std::int64_t class_id : {leaf, other_leaf}) {
    shop.AddProduct("p", Yuan(1), {{"d_classid", class_id}, {"d_col30", "v"}});
  }
  EXPECT_EQ(Products("action=savemove", {{"d_fromid", "1-"}, {"d_toid", leaf}}).alert(),
            "提示：当前分类不能选择非最底级分类！");
  // Both classes are sources and leaf is also the target: product 1 is already there and keeps its
  // "v", product 2 moves and loses it.
  Products("action=savemove", {{"d_fromid", leaf}, {"d_fromid", other_leaf}, {"d_toid", leaf}});
  EXPECT_THAT(OfProducts("d_classid"), ElementsAre("2", "2"));
  EXPECT_THAT(OfProducts("d_col30"), ElementsAre("v", ""));
  std::string emptied;
  for (int n = 1; n <= 30; ++n) emptied += "[]";
  EXPECT_EQ(AttributeValues(2), emptied);  // empty text, not none

  EXPECT_EQ(
      Products("action=movesome&flag=1", {{"hiddenarticleidlist", 1}, {"d_toid", "1-"}}).alert(),
      "提示：请选择最底级分类！");
  Products("action=movesome&flag=1", {{"hiddenarticleidlist", 1}, {"d_toid", other_leaf}});
  EXPECT_THAT(OfProducts("d_classid"), ElementsAre("3", "2"));
  EXPECT_THAT(OfProducts("d_col30"), ElementsAre("", ""));
}

TEST_F(ProductBatch, EachProductIsCopiedIntoEachClassWithoutItsSalesAndAttributes) {
  for (const char* name : {"a", "b"}) {
    shop.AddProduct(name, Yuan(1), {{"d_salequantity", 4}, {"d_col1", ""}, {"d_col2", "v"}});
  }
  // The unknown id 9 is skipped. Copies are made class by class and by product id within each, not
  // in the posted order, giving 2 + 2 * 2 = 6 products.
  Products("action=recommendsome&flag=1",
           {{"hiddenarticleidlist", "2, 1, 9"}, {"d_toid", leaf}, {"d_toid", other_leaf}});
  EXPECT_THAT(shop.Column(Sql("select d_name || d_classid || d_salequantity from Kestrune_Product"
                              " where d_recommendflag = 1 order by d_id")),
              ElementsAre("a20", "b20", "a30", "b30"));
  EXPECT_EQ(shop.Count("Kestrune_Product"), 6);
  // A copy has no attribute values at all, whereas a moved product has empty texts.
  EXPECT_EQ(AttributeValues(6), std::string(30, '-'));
}

TEST_F(ProductBatch, ADeleteTakesTheDependentRowsOfItsProductsOnly) {
  const struct {
    SqlName table;
    const char* column;
  } dependents[] = {
      {"Kestrune_Gift", "d_productid"},           {"Kestrune_ProductDiscount", "d_productid"},
      {"Kestrune_ProductVirtual", "d_productid"}, {"Kestrune_ProductComment", "d_infoid"},
      {"Kestrune_ProductSeries", "d_productid"},  {"Kestrune_Favorite", "d_infoid"}};
  for (const char* name : {"a", "b"}) {
    const std::int64_t id = shop.AddProduct(name, Yuan(1));
    // Every table gets one row for each product, so exactly one must be left after product 1 is
    // deleted.
    for (const auto& [table, column] : dependents) shop.db().Insert(table, {{column, id}});
  }
  Products("action=del", {{"selectdel", 1}});
  for (const auto& [table, column] : dependents) EXPECT_EQ(shop.Count(table), 1) << table.text();

  // This favourite has the number 2 as well but another d_type, so it must outlive product 2.
  shop.db().Insert("Kestrune_Favorite", {{"d_infoid", 2}, {"d_type", 1}});
  // The result's search form must not lead to this action again.
  EXPECT_FALSE(Products("action=delall").Has("action=delall"));
  EXPECT_EQ(shop.Count("Kestrune_Product") + shop.Count("Kestrune_Gift"), 0);
  EXPECT_THAT(shop.Column(Sql("select d_type from Kestrune_Favorite")), ElementsAre("1"));
}

}  // namespace
}  // namespace kestrune
