/*
 * Changes products in bulk: it marks, moves, copies, approves and deletes them, and also serves
 * the stock pop-up of one product. Moving, copying and recommending ticked products takes two
 * requests: the first asks for target classes, the second, known by flag=1, reads them together
 * with the product ids carried along. Moves and copies both set the class through FiledUnder, so
 * the attribute columns are reset with it. Work that spans several statements commits before the
 * success message is written.
 */
#include "admin/catalogue/product_batch.h"

#include <algorithm>

#include "admin/catalogue/product_list.h"
#include "admin/catalogue/product_table.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/page.h"
#include "platform/number.h"
#include "templating/product_attributes.h"

namespace kestrune {
namespace {

constexpr char kNoneTicked[] = "提示：请先选择记录再操作！";
constexpr char kNoTarget[] = "提示：请先选择需要的目标分类！";
constexpr char kLeavesOnly[] = "当前分类和目标分类都必须选择最底级分类";

// The code sets the mark; ten times the code clears it.
constexpr struct Mark {
  // The codes 1 to 5 leave 10 to 50 for clearing. A new code must not equal ten times another: 10
  // would be taken as clearing the mark with code 1, which the search meets first.
  std::int64_t code;
  SqlName column;
  const char* set_message;
  const char* cleared_message;
} kMarks[] = {
    {1, "d_displayflag", "设置前台显示操作成功！", "解除前台显示操作成功！"},
    {2, "d_hotflag", "设置热卖操作成功！", "解除热卖操作成功！"},
    {3, "d_promotionflag", "设置特价操作成功！", "解除特价操作成功！"},
    {4, "d_recommendflag", "设置推荐操作成功！", "解除推荐操作成功！"},
    {5, "d_checkflag", "通过审核操作成功！", "取消审核操作成功！"},
};

void WriteResult(RequestContext& ctx, std::string_view message) {
  WriteMessageBox(ctx, message, {{kBackToList, kProductListUrl}});
}

// Attribute values mean nothing in another class: a move empties them, and a copy has none.
Fields FiledUnder(std::int64_t class_id, const Value& attribute_value) {
  // Covers the columns up to kMostAttributes, not just those the target class defines, so no value
  // from the old class stays behind in a higher column.
  Fields fields = {{"d_classid", class_id}};
  for (int n = 1; n <= kMostAttributes; ++n) {
    fields.emplace_back("d_col" + std::to_string(n), attribute_value);
  }
  return fields;
}

// Products that are in the class already keep their attribute values.
void MoveProducts(Database& db, const SqlText& which, std::int64_t class_id) {
  // The caller says which products are meant, by id or by source class. Filing and emptying happen
  // in one update, so a product is never in the new class with old values.
  db.UpdateWhere(db.schema().Table(kProductTable.text()), FiledUnder(class_id, ""),
                 Sql("? and d_classid <> ?", which, class_id));
}

// A copy starts without sales and comments. Card goods bring their cards, so its stock is right.
void CopyProduct(RequestContext& ctx, std::int64_t id, std::int64_t class_id, bool recommended) {
  // These fields replace what the row copy would take over; the columns not named here stay as in
  // the source.
  Fields changes = FiledUnder(class_id, Value());
  changes.insert(changes.end(), {{"d_addtime", ctx.now()},
                                 {"d_salequantity", 0},
                                 {"d_saleaccount", Money()},
                                 {"d_commentnum", 0}});
  // Without this a copy keeps the source's own mark, so plain copying does not clear a
  // recommendation.
  if (recommended) changes.emplace_back("d_recommendflag", 1);
  const std::int64_t copy = ctx.db().CopyRow(kProductTable, id, changes);
  // The cards are copied one by one in the order of their ids, tied to the new product and with
  // d_orderid at 0 in place of the source's value.
  for (const DbRow& card : ctx.db().Query(
           "select d_id from Kestrune_ProductVirtual where d_productid = ? order by d_id", id)) {
    ctx.db().CopyRow("Kestrune_ProductVirtual", card.id(),
                     {{"d_productid", copy}, {"d_orderid", 0}});
  }
}

// Anything but "1" counts as the first step, including a missing flag, so a stray request shows
// the form and changes nothing.
bool IsFirstStep(RequestContext& ctx) { return ctx.Param("flag") != "1"; }

void AskForTargets(RequestContext& ctx, std::string_view title, bool multiple) {
  WriteTargetClassForm(ctx, kProductListUrl, title, BuildLeafClassOptions(ctx.db()), multiple);
  WriteNoteBox(ctx, "备注：",
               {kLeavesOnly, multiple ? "按住Ctrl键可以多选分类" : "移动后附加属性都被清空"});
}

// The second step's products, once its choice of classes has passed.
IdList ReadCarriedProducts(RequestContext& ctx) {
  // The class check comes first, so a wrong target is reported before the product ids are looked
  // at. It returns nothing; callers read d_toid again for its value.
  RequireOpenClasses(ctx, "d_toid", kNoTarget, "提示：请选择最底级分类！");
  return RequireIds(ctx, "hiddenarticleidlist", kBadParameter);
}

// Copies each product into each class: three products and two classes give six new rows, in a
// single transaction.
void CopyProducts(RequestContext& ctx, bool recommended) {
  const IdList ids = ReadCarriedProducts(ctx);
  const IdList classes = RequireIds(ctx, "d_toid", kNoTarget);

  Transaction tx(ctx.db());
  // The sources are read before the first copy is made, so new copies do not join the loop. Ids
  // that no longer exist drop out, and an id given twice counts once.
  const DbRecordset sources =
      ctx.db().Query("select d_id from ? where d_id in ? order by d_id", kProductTable, ids);
  for (const std::int64_t class_id : classes) {
    for (const DbRow& source : sources) CopyProduct(ctx, source.id(), class_id, recommended);
  }
  tx.Commit();
}

// Without ids, all of them.
void DeleteProducts(RequestContext& ctx, const std::optional<IdList>& ids) {
  // The tables name the product differently, so the column is a parameter. No ids turns the filter
  // into "1 = 1"; an optional that holds a list restricts to that list.
  const auto chosen = [&](SqlName column) {
    return ids ? Sql("? in ?", column, *ids) : Sql("1 = 1");
  };
  Database& db = ctx.db();
  Transaction tx(db);
  db.Execute("delete from ? where ?", kProductTable, chosen("d_id"));
  db.Execute("delete from Kestrune_Gift where ?", chosen("d_productid"));
  db.Execute("delete from Kestrune_ProductDiscount where ?", chosen("d_productid"));
  db.Execute("delete from Kestrune_ProductVirtual where ?", chosen("d_productid"));
  db.Execute("delete from Kestrune_ProductComment where ?", chosen("d_infoid"));
  // A row links a member, d_productid, to its bundle, d_seriesid. Both sides are checked, so a
  // deleted product leaves other bundles and a deleted bundle loses its member list.
  db.Execute("delete from Kestrune_ProductSeries where ? or ?", chosen("d_productid"),
             chosen("d_seriesid"));
  // d_infoid is the product's id only where d_type is 0. Other favorites can hold the same number
  // and stay, even when all products go.
  db.Execute("delete from Kestrune_Favorite where d_type = 0 and ?", chosen("d_infoid"));
  tx.Commit();

  WriteResult(ctx, "删除信息成功！");
}

// Card goods are refused because their stock has to agree with their card rows, and a number typed
// in the pop-up would break that.
DbRow RequirePhysicalProduct(RequestContext& ctx) {
  DbRow product = OrRefuse(ctx.db().Find(kProductTable, ctx.RequireInt("id")));
  if (IsCardProduct(product)) Refuse();
  return product;
}

}  // namespace

void AdminProductSetFlag(RequestContext& ctx) {
  const std::int64_t code = RequireId(ctx, "flag");
  const IdList ids = RequireIds(ctx, "selectdel", kNoneTicked);
  // With flag 3 the search finds d_promotionflag and the code equals the mark's, so it is set;
  // with 30 it finds the same mark and clears it. A code such as 7 matches nothing and is refused
  // before the update.
  const Mark* mark = std::ranges::find_if(
      kMarks, [&](const Mark& known) { return code == known.code || code == known.code * 10; });
  if (mark == std::end(kMarks)) Refuse();
  const bool set = code == mark->code;

  ctx.db().Execute("update ? set ? = ? where d_id in ?", kProductTable, mark->column, set, ids);

  WriteMessageBox(ctx, set ? mark->set_message : mark->cleared_message,
                  {{kBackToList, FilteredProductListUrl(ctx)}});
}

void AdminProductMoveSome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量移动商品", false);
  const IdList ids = ReadCarriedProducts(ctx);
  // A move has one target, hence RequireId where copying takes a list.
  MoveProducts(ctx.db(), Sql("d_id in ?", ids), RequireId(ctx, "d_toid"));
  WriteResult(ctx, "批量移动成功！");
}

void AdminProductCopySome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量复制商品", true);
  CopyProducts(ctx, false);
  WriteResult(ctx, "批量复制成功！");
}

void AdminProductRecommendSome(RequestContext& ctx) {
  if (IsFirstStep(ctx)) return AskForTargets(ctx, "批量推荐商品到其他分类", true);
  // Recommending is copying with the mark set on the copies; the source products stay as they are.
  CopyProducts(ctx, true);
  WriteResult(ctx, "批量推荐到其他分类成功！");
}

void AdminProductMoveAll(RequestContext& ctx) {
  WriteMoveAllForm(ctx, kProductListUrl, "批量移动商品", BuildLeafClassOptions(ctx.db()));
  WriteNoteBox(ctx, "备注：", {kLeavesOnly, "移动后附加属性的设置都被清空"});
}

void AdminProductSaveMove(RequestContext& ctx) {
  constexpr char kNoSource[] = "提示：请先选择需要移动的商品分类！";
  // Both choices are tested for presence before either is tested for being a lowest class, so a
  // forgotten choice is reported as such.
  RequireText(ctx, "d_fromid", kNoSource);
  RequireText(ctx, "d_toid", kNoTarget);
  RequireOpenClasses(ctx, "d_fromid", kNoSource, "提示：当前分类不能选择非最底级分类！");
  RequireOpenClasses(ctx, "d_toid", kNoTarget, "提示：目标分类不能选择非最底级分类！");

  MoveProducts(ctx.db(), Sql("d_classid in ?", RequireIds(ctx, "d_fromid", kNoSource)),
               RequireId(ctx, "d_toid"));

  WriteMessageBox(ctx, "批量移动商品操作成功！",
                  {{"重新移动", MakeUrl(kProductListUrl, {{"action", "moveall"}})},
                   {kBackToList, kProductListUrl}});
}

void AdminProductCheckAll(RequestContext& ctx) {
  // The condition limits the editor's name to the rows approved now; products approved earlier
  // keep theirs.
  ctx.db().Execute("update ? set d_checkflag = 1, d_editor = ? where d_checkflag = 0",
                   kProductTable, ctx.AdminName());
  WriteResult(ctx, "全部通过操作成功！");
}

void AdminProductDel(RequestContext& ctx) {
  DeleteProducts(ctx, RequireIds(ctx, "selectdel", kNoneTicked));
}

void AdminProductDelAll(RequestContext& ctx) { DeleteProducts(ctx, std::nullopt); }

void AdminProductStockEdit(RequestContext& ctx) {
  const DbRow product = RequirePhysicalProduct(ctx);
  FormTable form(MakeUrl(kProductListUrl, {{"action", "stocksave"}, {"id", product.id()}}));
  form.AddRow("库存数量：", TextInput("d_stock", product.Int("d_stock"), 20), Hint("库存数量"));
  ctx.Write(form.FinishWith(SubmitButton("修 改") + Button("返 回", "window.close()")));
}

void AdminProductStockSave(RequestContext& ctx) {
  Transaction tx(ctx.db());
  // The id comes from the request again, so the save repeats the check of the pop-up instead of
  // relying on it. An input that does not parse leaves before the update.
  const DbRow product = RequirePhysicalProduct(ctx);
  const std::int64_t stock = OrRefuse(ParseInteger(ctx.Param("d_stock")), "提示：库存必需是数字！");
  ctx.db().Update(kProductTable, product.id(), {{"d_stock", stock}});
  tx.Commit();

  // The opener is sent to the product list so that it shows the new stock, and the pop-up closes
  // itself.
  ctx.Write("<script>alert('修改成功！');opener.location='{}';self.close();</script>",
            InScript(kProductListUrl));
}

}  // namespace kestrune
