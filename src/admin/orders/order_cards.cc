// The pop-ups that mail the cards of an order's virtual goods, mail them again, and show them.
// Cards are booked before they are mailed, in one transaction, so that no two mails carry the same
// card; a mail that fails, or a card that cannot be opened, gives them back.
#include "admin/common/inputs.h"
#include "admin/common/list_table.h"
#include "admin/common/page.h"
#include "admin/orders/order_pages.h"
#include "core/card_cipher.h"
#include "core/cards.h"
#include "core/mail.h"
#include "core/output.h"
#include "core/validators.h"
#include "platform/number.h"

namespace kestrune {
namespace {

constexpr char kNoCards[] = "提示：虚拟产品没有本产品信息！";

constexpr char kUnreadable[] = "卡类信息无法解密，请检查卡类产品密钥";

// Nothing when a card cannot be opened: a buyer who paid for it is not to get the error mark.
std::optional<Html> CardMail(const RequestContext& ctx, const DbRecordset& cards) {
  const CardCipher cipher = CardCipher::Configured(ctx);
  Html body = Markup("详细信息如下:");
  for (const DbRow& card : cards) {
    const std::optional<std::string> line = cipher.Open(card.Text("d_memo"));
    if (!line) return std::nullopt;
    body.Append("{}\r", *line);
  }
  return body;
}

using Refusal = void (*)(RequestContext& ctx, std::string_view message);

// The ids of a pop-up for cards already booked; `refuse` answers when they are no ids.
std::int64_t PopupId(RequestContext& ctx, std::string_view name, Refusal refuse) {
  const std::string text = ctx.Param(name);
  const std::optional<std::int64_t> id = IsDigitString(text) ? ParseInteger(text) : std::nullopt;
  if (!id) refuse(ctx, kBadParameter);
  return id.value();
}

// The cards booked to an order that still exists, with the product's name.
DbRecordset BookedCards(RequestContext& ctx, Refusal refuse) {
  const std::int64_t product = PopupId(ctx, "productid", refuse);
  const std::int64_t order = PopupId(ctx, "orderid", refuse);
  return ctx.db().Query(
      "select v.d_id, v.d_memo, p.d_name, o.d_receiveemail from Kestrune_ProductVirtual v"
      " join Kestrune_Order o on o.d_id = v.d_orderid"
      " left join Kestrune_Product p on p.d_id = v.d_productid"
      " where v.d_productid = ? and v.d_orderid = ? order by v.d_id",
      product, order);
}

struct ClaimedCards {
  CardClaim claim;
  std::string address;
};

// Books the line's cards, the product and quantity as stored, and names the order's consignee.
ClaimedCards ClaimLineCards(RequestContext& ctx, std::int64_t line_id) {
  Transaction tx(ctx.db());
  const DbRow line = OrRefuse(ctx.db().Find("Kestrune_OrderDetail", line_id));
  if (!IsCardLine(line)) Refuse();
  if (line.Flag("d_sendflag")) Refuse("提示：您已经发送过本虚拟产品信息！");
  const DbRow order = OrRefuse(ctx.db().Find("Kestrune_Order", line.Int("d_orderid")));
  std::string address = order.Text("d_receiveemail");
  if (address.empty()) Refuse();
  if (CountUnsoldCards(ctx.db(), line.Int("d_productid")) == 0) AlertAndClose(ctx, kNoCards);
  std::optional<CardClaim> claim = ClaimCards(ctx.db(), line);
  if (!claim) AlertAndClose(ctx, "提示：虚拟产品的库存不够，请先补货！");
  tx.Commit();
  return {std::move(*claim), std::move(address)};
}

}  // namespace

void AdminOrderSend(RequestContext& ctx) {
  const ClaimedCards claimed = ClaimLineCards(ctx, RequireId(ctx, "detailid"));

  const std::optional<Html> body = CardMail(ctx, claimed.claim.cards);
  if (!body || !SendMail(ctx, "您订购的产品信息", *body, claimed.address)) {
    Transaction tx(ctx.db());
    ReleaseCards(ctx.db(), claimed.claim);
    tx.Commit();
    AlertAndClose(ctx, "提示：发送失败，原因是：" + (body ? ctx.MailError : kUnreadable));
  }
  AlertAndReloadOpener(ctx, "提示：发送成功！");
}

// Mails the cards once more, to the consignee as the order now has it. Nothing changes.
void AdminOrderResend(RequestContext& ctx) {
  const DbRecordset cards = BookedCards(ctx, AlertAndClose);
  if (cards.empty()) AlertAndClose(ctx, kNoCards);
  const std::string address = cards.front().Text("d_receiveemail");
  if (address.empty()) AlertAndClose(ctx, kBadParameter);
  const std::optional<Html> body = CardMail(ctx, cards);
  if (!body || !SendMail(ctx, "重新发送您订购的产品信息", *body, address)) {
    AlertAndClose(ctx, "提示：重新发送失败，原因是：" + (body ? ctx.MailError : kUnreadable));
  }
  AlertAndReloadOpener(ctx, "提示：重新发送成功！");
}

void AdminOrderView(RequestContext& ctx) {
  const DbRecordset cards = BookedCards(ctx, AlertAndGoBack);
  if (cards.empty()) AlertAndClose(ctx, kBadParameter);
  const CardCipher cipher = CardCipher::Configured(ctx);
  ListTable list({{"ID", "7%"}, {"商品名称"}, {"详细信息"}});
  for (const DbRow& card : cards) {
    list.AddRow({card.id(), card.Text("d_name"),
                 LeftAligned(EncodeHtml(cipher.Show(card.Text("d_memo"))))});
  }
  list.AddWideRow(Markup("<div align=center>{}</div>", Button("关 闭", Markup("window.close()"))));
  ctx.Write(list.Finish());
}

}  // namespace kestrune
