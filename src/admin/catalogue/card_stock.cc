#include "admin/catalogue/card_stock.h"

#include "admin/catalogue/product_table.h"
#include "admin/common/form_table.h"
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "core/admin_frame.h"
#include "core/admin_pager.h"
#include "core/card_cipher.h"
#include "core/formats.h"
#include "platform/text.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

constexpr SqlName kCards = "Kestrune_ProductVirtual";
constexpr char kNoText[] = "提示：详细信息不能为空！";

std::string PageUrl(RequestContext& ctx, UrlParameters more = {}) {
  more.emplace(more.begin(), "productid", ctx.RequireInt("productid"));
  return MakeUrl("?m=admin_productvirtual", more);
}

std::string EditUrl(RequestContext& ctx, std::int64_t card_id) {
  return PageUrl(ctx, {{"action", "edit"}, {"id", card_id}});
}

void ChangeStock(Database& db, std::int64_t product_id, std::int64_t by) {
  db.Execute("update ? set d_stock = d_stock + ? where d_id = ?", kProductTable, by, product_id);
}

void AdminProductVirtualList(RequestContext& ctx) {
  const AdminPager pager =
      OpenAdminPager(ctx,
                     {.select = Sql("v.*, p.d_name"),
                      .from = Sql("? v join ? p on p.d_id = v.d_productid where v.d_productid = ?",
                                  kCards, kProductTable, ctx.RequireInt("productid")),
                      .order = Sql("v.d_id desc")},
                     PageUrl(ctx));
  ListTable list({{"ID", "7%"},
                  {"产品名称", "10%"},
                  {"内容", "30%"},
                  {"是否销售", "10%"},
                  {SelectAllBox(), "10%"}},
                 PageUrl(ctx, {{"action", ""}}));
  const CardCipher cipher = CardCipher::Configured(ctx);
  for (const DbRow& card : pager.Records) {
    list.AddRow({card.id(), LinkTo(EditUrl(ctx, card.id()), card.Text("d_name")),
                 EncodeHtml(cipher.Show(card.Text("d_memo"))),
                 FormatFlagMark(card.Flag("d_saleflag")),
                 SelectBox(card.Text("d_id") + "|" + card.Text("d_saleflag"))});
  }
  ctx.Write(list.Finish(pager.Bar(), {{"del", "删 除"}}));
}

void WriteCardForm(RequestContext& ctx, const UrlParameters& target, std::string_view text,
                   std::string_view hint, std::string_view button) {
  FormTable form(PageUrl(ctx, target));
  form.AddRow("详细信息：", TextArea("d_memo", text, 60, 10), Hint(hint));
  ctx.Write(form.FinishWith(SubmitButton(button) + LinkButton("返 回", PageUrl(ctx))));
}

void AdminProductVirtualAdd(RequestContext& ctx) {
  WriteCardForm(ctx, {{"action", "save"}}, "", "包括卡类的卡号，密码等，一行一条记录", "新 增");
}

void AdminProductVirtualSave(RequestContext& ctx) {
  const std::string lines = RequireText(ctx, "d_memo", kNoText);

  Transaction tx(ctx.db());
  const DbRow product = OrRefuse(ctx.db().Find(kProductTable, ctx.RequireInt("productid")));
  if (!IsCardProduct(product)) Refuse();
  AddCards(ctx, product.id(), lines);
  tx.Commit();

  WriteMessageBox(ctx, kDone, {{kBackToList, PageUrl(ctx)}});
}

void AdminProductVirtualEdit(RequestContext& ctx) {
  const DbRow card = OrRefuse(ctx.db().Find(kCards, ctx.RequireInt("id")));
  WriteCardForm(ctx, {{"action", "update"}, {"id", card.id()}},
                CardCipher::Configured(ctx).Show(card.Text("d_memo")),
                "相关的信息，包括卡类的卡号，密码等", "修 改");
}

void AdminProductVirtualUpdate(RequestContext& ctx) {
  const std::int64_t id = ctx.RequireInt("id");
  const std::string line = RequireText(ctx, "d_memo", kNoText);

  Transaction tx(ctx.db());
  const DbRow card = OrRefuse(ctx.db().Find(kCards, id));
  // The form showed the mark in place of a line that no key opens: saving it back unchanged must
  // not replace that line, which the right key may still read.
  if (line != kUnreadableCard) {
    ctx.db().Update(kCards, card.id(), {{"d_memo", CardCipher::Stored(ctx.db()).Seal(line)}});
  }
  tx.Commit();

  WriteMessageBox(ctx, kDone, {{"返回重新修改", EditUrl(ctx, id)}});
}

// A box's value is "id|sold". The second part is what the list showed, and may be out of date.
IdList ReadTickedCards(RequestContext& ctx) {
  IdList ids;
  for (const std::string& item :
       Split(RequireText(ctx, "selectdel", "提示：请先选择记录再操作！"), ",")) {
    if (Trim(item).empty()) continue;
    const std::vector<std::string> parts = Split(item, "|");
    const IdList id = UsableIds(parts.front());
    if (parts.size() < 2 || id.empty()) Refuse();
    ids.push_back(id.front());
  }
  return ids;
}

void AdminProductVirtualDel(RequestContext& ctx) {
  const IdList ids = ReadTickedCards(ctx);

  Transaction tx(ctx.db());
  for (const DbRow& unsold : ctx.db().Query(
           "select d_productid, count(*) as cards from ? where d_id in ? and d_saleflag = 0"
           " group by d_productid",
           kCards, ids)) {
    ChangeStock(ctx.db(), unsold.Int("d_productid"), -unsold.Int("cards"));
  }
  ctx.db().Execute("delete from ? where d_id in ?", kCards, ids);
  tx.Commit();

  WriteMessageBox(ctx, "删除信息成功！", {{kBackToList, PageUrl(ctx)}});
}

}  // namespace

void AddCards(RequestContext& ctx, std::int64_t product_id, std::string_view lines) {
  const CardCipher cipher = CardCipher::Stored(ctx.db());
  std::int64_t added = 0;
  for (const std::string& line : Split(ReplaceAll(lines, "\r\n", "\n"), "\n")) {
    if (Trim(line).empty()) continue;
    ctx.db().Insert(kCards, {{"d_productid", product_id}, {"d_memo", cipher.Seal(Trim(line))}});
    ++added;
  }
  ChangeStock(ctx.db(), product_id, added);
}

void AdminProductVirtual(RequestContext& ctx) {
  WriteAdminHead(ctx);
  WriteLocationBar(ctx, "商品管理>>库存管理",
                   {{"所有商品", PageUrl(ctx)},
                    {"新增库存", PageUrl(ctx, {{"action", "add"}})},
                    {"返回商品列表", kProductListUrl}});
  RunAction(ctx,
            {{"add", AdminProductVirtualAdd},
             {"save", AdminProductVirtualSave},
             {"edit", AdminProductVirtualEdit},
             {"update", AdminProductVirtualUpdate},
             {"del", AdminProductVirtualDel}},
            AdminProductVirtualList);
  ClearBlockCacheByKind(ctx, ContentKind::kProduct);  // Lists leave out what is sold out.
  WriteAdminFoot(ctx);
}

}  // namespace kestrune
