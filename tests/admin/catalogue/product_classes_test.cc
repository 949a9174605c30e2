/*
 * Posts class forms to the admin page and checks the effect on attributes, on products in the
 * subtree and on a storefront page. UpdateLeaf() sends the attributes as numbered fields, such as
 * d_name30 with d_order30, and Attributes() reads the stored rows back with their order in front.
 */
#include "catalogue_fixture.h"

namespace kestrune {
namespace {

class ProductClasses : public CatalogueTest {
 protected:
  Answer Classes(const std::string& query, const UrlParameters& form = {}) {
    return admin.Post("?m=admin_class&" + query, form);
  }
  Answer UpdateLeaf(UrlParameters attributes) {
    attributes.emplace_back("d_name", "绿茶");
    return Classes(EncodeQuery({{"action", "update"}, {"id", leaf}, {"pid", top}}), attributes);
  }
  std::vector<std::string> Attributes() {
    return shop.Column(Sql("select d_order || d_name from Kestrune_ProductClassSub order by 1"));
  }
};

TEST_F(ProductClasses, AttributesAreRenumberedAndABadRowStoresNothing) {
  // The posted orders 5 and 0 only rank the rows: field 30 comes first and becomes 1, field 1
  // becomes 2.
  UpdateLeaf({{"d_name1", "产地"},
              {"d_order1", 5},
              {"d_name30", "等级:一,二"},
              {"d_typeflag30", 1},
              {"d_order30", 0}});
  EXPECT_THAT(Attributes(), ElementsAre("1等级:一,二", "2产地"));
  EXPECT_EQ(shop.Row("Kestrune_ProductClass", leaf).Text("d_manufacturer"), "厂商");

  EXPECT_EQ(UpdateLeaf({{"d_name1", "色:红"}, {"d_typeflag1", 2}, {"d_order1", 1}}).alert(),
            "提示：色:红格式不对");
  // An order of "01" is refused, and the new class isn't kept either: the count below is still the
  // fixture's three.
  EXPECT_EQ(Classes("action=save",
                    {{"d_pid", top}, {"d_name", "x"}, {"d_name2", "y"}, {"d_order2", "01"}})
                .alert(),
            "提示：y排序号码需要为空");
  EXPECT_THAT(Attributes(), ElementsAre("1等级:一,二", "2产地"));
  EXPECT_EQ(shop.Count("Kestrune_ProductClass"), 3);
}

TEST_F(ProductClasses, EmptyingAndDeletingReachTheWholeSubtree) {
  shop.SetPage("classes", "none", "<!--Begin:productclass()-->{pc_name};<!--End:productclass-->");
  UpdateLeaf({{"d_name1", "产地"}, {"d_order1", 1}});
  Save(), Save({{"d_name", "壶"}, {"d_classid", other_leaf}});

  EXPECT_EQ(Classes("action=empty", {{"checkid", top}, {"checkid", "x"}}).alert(), kBadParameter);
  // The product is in leaf, below top. Emptying removes it but keeps the classes and their
  // attributes.
  Classes("action=empty", {{"checkid", top}});
  EXPECT_THAT(OfProducts("d_name"), ElementsAre("壶"));
  EXPECT_THAT(Attributes(), ElementsAre("1产地"));

  Save();
  // Only classes without a parent are listed here. Fetching the page before the delete matters,
  // since a copy kept from this visit would show up in the second fetch.
  EXPECT_EQ(visitor.Get("?t=classes").text, "饮品;茶具;");
  Classes("action=del", {{"id", top}});
  EXPECT_THAT(OfProducts("d_name"), ElementsAre("壶"));
  EXPECT_THAT(Attributes(), IsEmpty());
  EXPECT_EQ(visitor.Get("?t=classes").text, "茶具;");
}

}  // namespace
}  // namespace kestrune
