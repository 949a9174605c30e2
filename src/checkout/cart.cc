/*
 * Converts the cart between its cookie text and rows that are checked and priced against the
 * database. ReadCartCookie supplies the text, ParseCartRows splits it and BuildCartRow turns each
 * entry into a row or drops it; WriteCartCookie goes the other way. Text written during a request
 * is kept in WrittenCart, so later reads in that request see the change and not the browser's
 * older cookie.
 */
#include "checkout/cart.h"

#include <fmt/format.h>

#include "checkout/fees.h"
#include "platform/number.h"
#include "platform/text.h"
#include "templating/product_query.h"

namespace kestrune {
namespace {

constexpr char kCartKey[] = "_Cart";
constexpr int kCartDays = 365;

// Browsers silently drop a cookie whose name and value pass 4096 bytes.
constexpr std::size_t kLongestCart = 4000;

struct WrittenCart {
  std::optional<std::string> text;
};

// Without an option text the row keeps its plain kind and empty choices, which also changes its
// key: an entry 12B1B9B1B0 whose choice no longer fits is shown under 12B0B.
void ApplyChoices(Database& db, CartRow& row, const std::string& attach) {
  const DbRecordset products = FindProductsToChoose(db, row.product);
  row.option_text = GetCartOptionText(db, products, attach);
  if (row.option_text.empty()) return;
  row.kind = GetCartProductKind(row.product, products);
  row.attach = attach;
}

}  // namespace

std::string CartRow::key() const {
  return fmt::format("{}B{}B{}", product.id(), static_cast<int>(kind), attach);
}

// A wish for points counts only while points are allowed. After a logout the line is priced in
// money, but the wish stays in the row and works again after a login.
CartPayment CartRow::payment() const {
  if (!points_allowed) return kInMoneyOnly;
  return wants_points ? kInPoints : kInMoney;
}

CartTotals SumCart(const RequestContext& ctx, const CartRows& rows) {
  CartTotals totals;
  for (const CartRow& row : rows) {
    const auto add = [&](std::int64_t& sum, std::int64_t per_unit) {
      sum = CheckedAdd(sum, CheckedMultiply(per_unit, row.quantity));
    };
    if (row.is_points_line()) {
      add(totals.points, row.product.Int("d_wbnum"));
    } else {
      totals.goods += row.price * row.quantity;
      // Rounded per unit before multiplying, as row.price is. If 3.33 rounds to 3.3, three units
      // make 9.9.
      totals.web_price += RoundCharge(ctx, row.product.Amount("d_webprice")) * row.quantity;
      add(totals.points_given, row.product.Int("d_wbgived"));
    }
    // Quantity and weight include the points lines. Rows of 2 and 3 units give a quantity of 5.
    add(totals.quantity, 1);
    totals.weight += row.product.Real("d_weight") * static_cast<double>(row.quantity);
  }
  return totals;
}

std::optional<CartRow> NewCartRow(RequestContext& ctx, std::int64_t product_id) {
  const std::optional<DbRow> product = FindPricedProduct(ctx, product_id);
  if (!product) return std::nullopt;
  return CartRow{.product = *product,
                 .price = RoundCharge(ctx, MemberPrice(*product)),
                 .points_allowed = ctx.config().Flag("d_wbflag") && product->Int("d_wbflag") != 0 &&
                                   !ctx.MemberName().empty()};
}

std::optional<CartRow> BuildCartRow(RequestContext& ctx, std::string_view entry) {
  const std::vector<std::string> fields = Split(entry, "B");
  // A plain entry still has five fields, the third being empty: 12B0BB1B0 gives 12, 0, nothing, 1
  // and 0.
  if (fields.size() != 5) return std::nullopt;
  const std::string& kind = fields[1];
  if (kind != "0" && kind != "1" && kind != "2") return std::nullopt;
  std::optional<CartRow> row = NewCartRow(ctx, ParsePositiveInt(fields[0], 0));
  if (!row) return std::nullopt;
  // The kind in the text decides only whether the choices are looked at; the row's real kind comes
  // from the product.
  if (kind != "0") ApplyChoices(ctx.db(), *row, fields[2]);
  row->quantity = ParsePositiveInt(fields[3], 1);
  row->wants_points = fields[4] == "1";
  return row;
}

CartRows ParseCartRows(RequestContext& ctx, std::string_view text) {
  CartRows rows;
  for (const std::string& entry : Split(text, "A")) {
    if (std::optional<CartRow> row = BuildCartRow(ctx, Trim(entry)))
      rows.push_back(std::move(*row));
  }
  return rows;
}

std::string ReadCartCookie(RequestContext& ctx) {
  // An emptied cart is a written text too, so it is returned here and the old cookie does not come
  // back.
  if (const auto& written = ctx.Scratch<WrittenCart>().text) return *written;
  // The cart belongs to the visitor as much as the session does: a foreign page's request sees
  // neither, and changes neither.
  if (ctx.session.IsDetached()) return "";
  return ToUpper(Trim(ctx.request.Cookie(ctx.Key(kCartKey))));
}

void WriteCartCookie(RequestContext& ctx, const CartRows& rows) {
  // Every page shows the cart's total, so one that overflows would lock the visitor out.
  SumCart(ctx, rows);
  std::vector<std::string> entries;
  for (const CartRow& row : rows) {
    entries.push_back(fmt::format("{}B{}B{:d}", row.key(), row.quantity, row.wants_points));
  }
  const std::string text = Join(entries, "A");
  // Refused before anything is stored, so the cookie and this request's cart stay as they were.
  if (text.size() > kLongestCart) Refuse("提示：购物车已满，请先结算或删除部分商品！");
  if (!ctx.session.IsDetached()) ctx.response.SetCookie(ctx.Key(kCartKey), text, kCartDays);
  ctx.Scratch<WrittenCart>().text = text;
}

void UpsertCartEntry(CartRows& rows, const CartRow& row) {
  const std::string key = row.key();
  bool found = false;
  for (CartRow& old : rows) {
    if (old.key() != key) continue;
    old = row;
    found = true;
  }
  if (!found) rows.push_back(row);
}

void DeleteCartEntry(RequestContext& ctx, std::string_view key) {
  CartRows rows = ReadCart(ctx);
  if (std::erase_if(rows, [&](const CartRow& row) { return row.key() == key; }) > 0) {
    WriteCartCookie(ctx, rows);
  }
}

}  // namespace kestrune
