#include "checkout/gifts.h"

#include "checkout/cart.h"
#include "checkout/fees.h"
#include "core/formats.h"
#include "platform/url.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

SqlText RulesWithProducts() {
  return Sql("Kestrune_Gift g join Kestrune_Product p on p.d_id = g.d_productid");
}

}  // namespace

DbRecordset FindEarnedGifts(Database& db, Money goods_total) {
  return db.Query(
      "select p.d_id, p.d_code, p.d_name, p.d_unit, p.d_weight, p.d_thumbpiclink, p.d_webprice,"
      " g.d_additionalprice from ? where g.d_price <= ? and g.d_maxprice >= ? order by g.d_id",
      RulesWithProducts(), goods_total, goods_total);
}

DbRow RequireEarnedGift(Database& db, std::int64_t product_id, Money goods_total) {
  for (const DbRow& gift : FindEarnedGifts(db, goods_total)) {
    if (gift.id() == product_id) return gift;
  }
  Refuse(db.Exists("select 1 from ? where p.d_id = ?", RulesWithProducts(), product_id)
             ? "提示：您的消费还没有办法赠送本赠品！"
             : "提示：赠品ID错误！");
}

void BlockGiftList(Block& block) {
  RequestContext& ctx = block.ctx;
  const std::optional<DbRow> level = ctx.db().Find("Kestrune_UserLevel", ctx.VisitorLevelId);
  if (!level || !level->Flag("d_giftflag")) return;
  const auto fill = [&](const DbRow& gift, Row& row) {
    row.values.Set("p_row", row.number);
    row.values.Set("p_id", gift.id());
    row.values.Set("p_name", gift.Text("d_name"));
    row.values.Set("p_thumb", ProductPicture(ctx, gift, "d_thumbpiclink"));
    row.values.Set("p_webprice", FormatPrice(ctx, gift.Amount("d_webprice")));
    row.values.Set("p_detailurl", MakeUrl("?t=productdetail", {{"productid", gift.id()}}));
    row.values.Set("p_addiprice", FormatAmount(RoundCharge(ctx, gift.Amount("d_additionalprice"))));
  };
  block.RenderRows(FindEarnedGifts(ctx.db(), SumCart(ctx, ReadCart(ctx)).goods), fill,
                   Markup("<td>&nbsp;</td>"));
}

}  // namespace kestrune
