/*
 * Keeps a member's favourite products in Kestrune_Favorite and lists them. PageMemberFavoList
 * carries out a requested deletion, then has LoadListPage fetch the rows that BlockMemberFavoList
 * renders. The aliases fav_id and fav_addtime chosen in the query are what the block reads, so
 * both must change together.
 */
#include "member/favourites.h"

#include "core/member_login.h"
#include "core/validators.h"
#include "platform/url.h"
#include "templating/list_paging.h"
#include "templating/product_query.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

constexpr int kProductFavourite = 0;  // Kestrune_Favorite.d_type

void PageMemberFavoListDel(RequestContext& ctx, const std::string& member) {
  // The name in the condition keeps a member from deleting another member's favourite by its id.
  ctx.db().Execute("delete from Kestrune_Favorite where d_id = ? and d_username = ?",
                   ctx.RequireInt("favoid"), member);
}

}  // namespace

void DoMemberFavoAdd(RequestContext& ctx) {
  const std::string member = ctx.MemberName();
  if (member.empty()) Refuse("提示：只有注册用户才可以收藏商品！");
  const std::int64_t product_id = ctx.RequireInt("productid");

  // Deleting before inserting leaves one row per product and renews its d_addtime. The transaction
  // keeps the old row if the insert fails.
  Transaction tx(ctx.db());
  ctx.db().Execute(
      "delete from Kestrune_Favorite where d_username = ? and d_type = ? and d_infoid = ?", member,
      kProductFavourite, product_id);
  ctx.db().Insert("Kestrune_Favorite", {{"d_username", member},
                                        {"d_type", kProductFavourite},
                                        {"d_infoid", product_id},
                                        {"d_addtime", ctx.now()}});
  tx.Commit();

  ctx.InfoMessage = "添加收藏操作成功！";
  ctx.RedirectUrl = "?";
}

void PageMemberFavoList(RequestContext& ctx) {
  const std::string member = RequireMember(ctx, "提示：请先登陆再进入收藏中心！");
  // Runs before the query, so the list below no longer holds the removed favourite.
  if (SafeRequestText(ctx.Param("action")) == "del") PageMemberFavoListDel(ctx, member);
  LoadListPage(
      ctx, "memberfavolist", 20, "?t=memberfavolist&",
      {.select = Sql("?, f.d_id as fav_id, f.d_addtime as fav_addtime", PricedProductColumns(ctx)),
       .from = Sql("? join Kestrune_Favorite f on f.d_infoid = p.d_id"
                   " where f.d_username = ? and f.d_type = ?",
                   PricedProductTables(ctx), member, kProductFavourite),
       .order = Sql("p.d_id desc, f.d_id")});
}

void BlockMemberFavoList(Block& block) {
  // Built once from the whole page of rows, then asked for each product in turn.
  const ProductAttributes attributes(block.ctx.db(), block.ctx.PageRows);
  block.RenderRows(block.ctx.PageRows, [&](const DbRow& product, Row& row) {
    row.flags.Set("rows", NumberListRow(block.ctx, "p_", row));
    SetProductRow(block.ctx, product, row);
    for (const auto& [number, definition, value] : attributes.Of(product)) {
      row.values.Set("p_col" + number, value);
      row.values.Set("p_col" + number + "name", definition.Text("d_name"));
    }
    row.values.Set("fav_id", product["fav_id"]);
    row.values.Set("fav_addtime", product.Date("fav_addtime"));
    // Carries the favourite's own id, not the product's, because the deletion looks for d_id in
    // Kestrune_Favorite.
    row.values.Set("p_delurl",
                   MakeUrl("?t=memberfavolist&action=del", {{"favoid", product["fav_id"]}}));
  });
}

}  // namespace kestrune
