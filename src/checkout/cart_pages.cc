/*
 * Handles the requests that add, change, delete and empty cart rows. Adding takes up to two
 * requests: PageCartAdd redirects to the saving page when there is nothing to choose, and
 * PageCartAddSave redirects back when a choice does not hold. Adding and modifying read the rows,
 * upsert into that list in memory and then write the cookie, so a change made after
 * WriteCartCookie would be lost.
 */
#include "checkout/cart_pages.h"

#include <algorithm>

#include "checkout/cart.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/url.h"
#include "templating/product_row.h"

namespace kestrune {
namespace {

constexpr char kCartUrl[] = "?t=cartlist";

// More than a cookie can hold.
constexpr std::int64_t kMostCartRows = 500;

CartRow RequestedProduct(RequestContext& ctx) {
  return OrRefuse(NewCartRow(ctx, ParsePositiveInt(ctx.Param("productid"), 0)),
                  "提示：参数错误，无效的商品ID！");
}

void FillCartProductValues(RequestContext& ctx, const CartRow& row) {
  SetProductPage(ctx, row.product);
  ctx.values.Set("cartlist", kCartUrl);
}

// The posted choices in stored form; nothing when one is missing or invalid.
std::optional<std::string> ReadChoices(const RequestContext& ctx, const DbRecordset& products) {
  // Choices stand in the order of the products, and one bad choice discards them all. A product
  // without options does not end in nullopt, which PageCartAddSave takes as a reason to ask again.
  std::vector<std::string> choices;
  for (const DbRow& product : products) {
    std::optional<std::string> choice =
        CheckOptionChoice(product, ctx.Param("prop" + product.Text("d_id")));
    if (!choice) return std::nullopt;
    choices.push_back(std::move(*choice));
  }
  return Join(choices, "C");
}

// The fields of the cart form's row; nothing when its key is not one that the cart would show.
std::optional<CartRow> ReadPostedRow(RequestContext& ctx, const std::string& number) {
  const std::string key = ToUpper(ctx.Param("idstr" + number));
  // The fixed suffix only completes the text for parsing, as the quantity and the points flag are
  // set from the form below.
  std::optional<CartRow> row = BuildCartRow(ctx, key + "B1B0");
  if (!row || row->key() != key) return std::nullopt;
  row->quantity = ParsePositiveInt(ctx.Param("num" + number), 1);
  row->wants_points = ctx.Param("wb" + number) == "1";
  return row;
}

void ReturnToCart(RequestContext& ctx, const char* message) {
  ctx.InfoMessage = message;
  ctx.RedirectUrl = kCartUrl;
}

}  // namespace

void PageCartAdd(RequestContext& ctx) {
  const CartRow row = RequestedProduct(ctx);
  if (FindProductsToChoose(ctx.db(), row.product).empty()) {
    ctx.RedirectUrl = MakeUrl("?t=cartaddsave", {{"productid", row.product.id()}});
    return;
  }
  FillCartProductValues(ctx, row);
}

void PageCartAddSave(RequestContext& ctx) {
  CartRow row = RequestedProduct(ctx);
  const DbRecordset products = FindProductsToChoose(ctx.db(), row.product);
  const std::optional<std::string> attach = ReadChoices(ctx, products);
  if (!attach) {
    ctx.RedirectUrl = MakeUrl("?t=cartadd", {{"productid", row.product.id()}});
    return;
  }
  row.kind = GetCartProductKind(row.product, products);
  row.attach = *attach;

  CartRows rows = ReadCart(ctx);
  UpsertCartEntry(rows, row);
  WriteCartCookie(ctx, rows);
  FillCartProductValues(ctx, row);
}

void DoCartDel(RequestContext& ctx) {
  DeleteCartEntry(ctx, ToUpper(ctx.Param("idstr")));
  ReturnToCart(ctx, "提示：购物车中的商品删除成功！");
}

void DoCartEmpty(RequestContext& ctx) {
  WriteCartCookie(ctx, {});
  ReturnToCart(ctx, "提示：购物车中的商品清空成功！");
}

void DoCartModi(RequestContext& ctx) {
  CartRows rows = ReadCart(ctx);
  // The count comes from the request, so the cap bounds the loop: 1000000 runs 500 times, and a
  // missing count not at all.
  const std::int64_t count = std::min(ParsePositiveInt(ctx.Param("cartnum"), 0), kMostCartRows);
  for (std::int64_t number = 1; number <= count; ++number) {
    // A row that fails its check is skipped, and the others are still stored.
    if (const auto row = ReadPostedRow(ctx, std::to_string(number))) UpsertCartEntry(rows, *row);
  }
  WriteCartCookie(ctx, rows);

  // The page name is encoded behind "?t=", so it can neither add parameters nor lead to another
  // site.
  if (const std::string next_page = ctx.Param("go"); !next_page.empty()) {
    ctx.RedirectUrl = "?t=" + UrlEncode(next_page);
  } else {
    ReturnToCart(ctx, "提示：购物车中的商品修改成功！");
  }
}

}  // namespace kestrune
