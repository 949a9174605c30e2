/*
 * Fits the shared class manager to product classes. AdminClass passes ManageClasses the tree, the
 * texts and four callbacks, which add product rows to the form, store them and delete what hangs
 * on the classes. Emptying a class removes its products but keeps its attribute definitions, while
 * deleting it removes both.
 */
#include "admin/catalogue/product_classes.h"

#include "admin/catalogue/class_attributes.h"
#include "admin/common/class_pages.h"
#include "admin/common/inputs.h"

namespace kestrune {
namespace {

void AddProductRows(RequestContext& ctx, const std::optional<DbRow>& stored, FormTable& form) {
  form.AddRow("厂商名称：",
              TextInput("d_manufacturer", stored ? stored->Text("d_manufacturer") : "", 50, 50),
              Hint("例如：书籍厂商名称就是出版社，软件厂商名称是开发商"));
  // A new class has no id to look attributes up by, so the editor starts from an empty set.
  form.AddFullRow(
      BuildAttributeEditor(stored ? ClassAttributes(ctx.db(), stored->id()) : DbRecordset()));
}

void StoreProductRows(RequestContext& ctx, std::int64_t class_id, bool /*is_new*/) {
  const std::string label = ctx.Param("d_manufacturer");
  // An empty label is replaced before storing, so the class is left with a caption for its
  // manufacturer. The class row must exist by now, also for a new class, because this is an update
  // by id.
  ctx.db().Update(kProductClassTree.table(), class_id,
                  {{"d_manufacturer", label.empty() ? "厂商" : label}});
  StoreClassAttributes(ctx, class_id);
}

void DeleteProducts(Database& db, const IdList& class_ids) {
  db.Execute("delete from Kestrune_Product where d_classid in ?", class_ids);
}

// Builds on DeleteProducts, so a change there affects both emptying and deleting.
void DeleteProductsAndAttributes(Database& db, const IdList& class_ids) {
  DeleteProducts(db, class_ids);
  db.Execute("delete from Kestrune_ProductClassSub where d_classid in ?", class_ids);
}

}  // namespace

void AdminClass(RequestContext& ctx) {
  constexpr char kMetaHint[] = "如果没有填写，使用全局的关键字替代";
  ManageClasses(
      ctx,
      {.list_url = "?m=admin_class",
       .tree = kProductClassTree,
       .content = ContentKind::kProduct,
       .upload_folder = "class",
       .editor_height = 250,
       .location = "商品管理>>分类管理",
       .meta_keyword_hint = kMetaHint,
       .meta_summary_hint = kMetaHint,
       .move_heading = "移动商品分类",
       .delete_question =
           "提示：删除分类操作将删除此分类中的所有子分类和商品，并且不能恢复！确定要删除此分类吗？",
       .empty_caption = "清空选定分类下的商品",
       .emptied_message = "此分类（包括子分类）的所有商品已经删除！",
       .flattened_message = "复位分类成功！",
       .extend_form = AddProductRows,
       .store_details = StoreProductRows,
       .delete_contents = DeleteProductsAndAttributes,
       .empty_classes = DeleteProducts});
}

}  // namespace kestrune
