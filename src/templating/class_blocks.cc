/*
 * Renders the product and article class trees, as rows or as select options, and the search fields
 * of a product class. The tree functions serve both kinds: a ClassPages names the table and the
 * links, a prefix names the keys, and the public functions choose the pair. The class comes from
 * the tag's `pid` or `cid`, so a nested block can be given the class of the row around it.
 */
#include "templating/class_blocks.h"

#include <string>

#include "templating/product_attributes.h"

namespace kestrune {
namespace {

// Both URLs end in "classid=", so that RenderChildren can add the id directly: class 7 with
// subclasses gets "?t=productsub&classid=7".
struct ClassPages {
  SqlName table;
  const char* branch_url;  // of a class with subclasses
  const char* leaf_url;
};

constexpr ClassPages kProductClasses = {"Kestrune_ProductClass",
                                        "?t=productsub&classid=", "?t=productlist&classid="};
constexpr ClassPages kArticleClasses = {"Kestrune_ArticleClass",
                                        "?t=articlesub&classid=", "?t=articlelist&classid="};

void RenderChildren(Block& block, const ClassPages& tree, const std::string& prefix) {
  // A missing `pid` reads as 0, which selects the classes at the top of the tree.
  const DbRecordset children =
      block.ctx.db().Query("select * from ? where d_pid = ? order by d_order, d_id", tree.table,
                           block.PositiveParam("pid"));
  block.RenderRows(children, [&](const DbRow& child, Row& row) {
    const char* url = child.Int("d_child") > 0 ? tree.branch_url : tree.leaf_url;
    row.values.Set(prefix + "row", row.number);
    row.values.Set(prefix + "id", child.id());
    row.values.Set(prefix + "name", child.Text("d_name"));
    row.values.Set(prefix + "url", url + child.Text("d_id"));
    row.values.Set(prefix + "child", child.Int("d_child"));
    row.values.Set(prefix + "summary", child.StoredHtml("d_summary"));
    row.values.Set(prefix + "metakey", child.Text("d_metakeyword"));
    row.values.Set(prefix + "metadesc", child.Text("d_metasummary"));
  });
}

void RenderOptions(Block& block, const ClassPages& tree, const std::string& prefix) {
  // Kept as text and compared as text: "07" does not select class 7, and an empty `cid` selects
  // nothing.
  const std::string selected = block.Param("cid");
  Html options = Markup("<option>所有分类</option>");
  // The rows come as a flat list and only the indentation shows the tree, so d_order has to place
  // children right after their parent.
  for (const DbRow& each : block.ctx.db().Query(
           "select d_id, d_level, d_name from ? order by d_order, d_id", tree.table)) {
    options.Append("<option value='{}'{}>", each.id(),
                   each.Text("d_id") == selected ? " selected" : "");
    for (std::int64_t level = each.Int("d_level"); level > 0; --level) options.Append("　");
    options.Append("{}</option>", each.Text("d_name"));
  }
  // The options are a single value, so the inner template is rendered once, even for an empty
  // table.
  Row row = block.NewRow();
  row.values.Set(prefix + "option", options);
  row.values.Set(prefix + "id", selected);
  block.Render(row);
}

Html SearchField(const DbRow& attribute) {
  // The attribute with d_order 3 gets the field "col3", named like the values that the product
  // list echoes.
  const std::string name = "col" + attribute.Text("d_order");
  Html field;
  switch (attribute.Int("d_typeflag")) {
    case kTextAttribute:
      return Markup("<input type=text size=25 class='cssinput' name='{}'>", name);
    case kDropDownAttribute:
      // The first option has an empty value, and an empty filter adds no condition.
      field.Append("<select class='cssselect' name='{}'><option value=''>所有</option>", name);
      for (const std::string& option : AttributeOptions(attribute)) {
        field.Append("<option value='{}'>{}</option>", option, option);
      }
      return field.Append("</select>");
    case kCheckBoxesAttribute:
      // The boxes share one name, so a browser sends several checked ones as repeated values of
      // the same parameter.
      for (const std::string& option : AttributeOptions(attribute)) {
        field.Append("<input type=checkbox value='{}' name='{}'>{} ", option, name, option);
      }
  }
  // Reached by check boxes and by unknown types. The latter give an empty field, though the
  // attribute still gets its row and name.
  return field;
}

}  // namespace

void BlockProductClass(Block& block) { RenderChildren(block, kProductClasses, "pc_"); }
void BlockProductClassSub(Block& block) { RenderChildren(block, kProductClasses, "pcs_"); }
void BlockArticleClass(Block& block) { RenderChildren(block, kArticleClasses, "ac_"); }
void BlockArticleClassSub(Block& block) { RenderChildren(block, kArticleClasses, "acs_"); }

void BlockProductClassOption(Block& block) { RenderOptions(block, kProductClasses, "pc_"); }
void BlockArticleClassOption(Block& block) { RenderOptions(block, kArticleClasses, "ac_"); }

void BlockProductClassAttach(Block& block) {
  const DbRecordset attributes = SearchableAttributes(block.ctx.db(), block.PositiveParam("cid"));
  block.RenderRows(attributes, [](const DbRow& attribute, Row& row) {
    row.values.Set("pca_row", row.number);
    row.values.Set("pca_name", AttributeLabel(attribute));
    row.values.Set("pca_value", SearchField(attribute));
  });
}

}  // namespace kestrune
