#include "templating/order_blocks.h"

#include <string>
#include <utility>

#include "core/card_cipher.h"
#include "core/formats.h"

namespace kestrune {
namespace {

constexpr std::pair<const char*, const char*> kStoredValues[] = {
    {"od_id", "d_id"},
    {"od_orderid", "d_orderid"},
    {"od_number", "d_ordernumber"},
    {"od_pid", "d_productid"},
    {"od_pcode", "d_productcode"},
    {"od_pname", "d_productname"},
    {"od_propertyname", "d_propertyname"},
    {"od_punit", "d_productunit"},
    {"od_pweight", "d_productweight"},
    {"od_pnum", "d_productnum"},
    {"od_wbnum", "d_wbnum"},
    {"od_givewbnum", "d_givewbnum"},
};

SqlText FlagCondition(const std::string& parameter, SqlName column) {
  if (parameter != "0" && parameter != "1") return {};
  return Sql(" and ? = ?", column, parameter == "1");
}

}  // namespace

void BlockOrderDetail(Block& block) {
  const DbRecordset lines = block.ctx.db().Query(
      "select l.*, o.d_orderid as d_ordernumber from Kestrune_OrderDetail l"
      " join Kestrune_Order o on o.d_id = l.d_orderid where l.d_orderid = ??? order by l.d_id",
      block.PositiveParam("oid"), FlagCondition(block.Param("eflag"), "l.d_entityflag"),
      FlagCondition(block.Param("sflag"), "l.d_sendflag"));

  block.RenderRows(lines, [](const DbRow& line, Row& row) {
    for (const auto& [key, column] : kStoredValues) row.values.Set(key, line[column]);
    row.values.Set("od_row", row.number);
    row.values.Set("od_pprice", FormatAmount(line.Amount("d_price")));
    row.values.Set("od_ptotal", FormatAmount(line.Amount("d_price") * line.Int("d_productnum")));
    row.values.Set("od_wbflag", line.Flag("d_wbflag") ? "是" : "否");
    row.values.Set("od_giftflag", line.Flag("d_giftflag") ? "是" : "否");
    row.values.Set("od_detailurl", "?t=productdetail&productid=" + line.Text("d_productid"));
    row.flags.Set("usewb", line.Flag("d_wbflag"));
    row.flags.Set("gift", line.Flag("d_giftflag"));
  });
}

void BlockProductVirtual(Block& block) {
  // Unsold cards belong to order 0, which is also what a missing parameter reads as.
  const std::int64_t order_id = block.PositiveParam("oid");
  if (order_id == 0) return;
  const DbRecordset cards = block.ctx.db().Query(
      "select d_id, d_memo from Kestrune_ProductVirtual where d_orderid = ? and d_productid = ?"
      " order by d_id",
      order_id, block.PositiveParam("pid"));

  const CardCipher cipher = CardCipher::Configured(block.ctx);
  block.RenderRows(cards, [&](const DbRow& card, Row& row) {
    row.values.Set("pv_row", row.number);
    row.values.Set("pv_id", card.id());
    row.values.Set("pv_info", cipher.Show(card.Text("d_memo")));
  });
}

}  // namespace kestrune
