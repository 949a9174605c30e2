// The cart, which lives in a cookie and nowhere else.
//
// Its text is entries joined by "A". An entry is product id, kind, option choices, quantity and
// points flag joined by "B": "12B0BB1B0". The first three are its key. The cookie is the visitor's
// own text, so it holds wishes only: prices and everything else are read anew from the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checkout/product_options.h"
#include "core/request_context.h"

namespace kestrune {

enum CartPayment { kInMoney = 0, kInPoints = 1, kInMoneyOnly = 2 };

// One entry, checked and priced for the visitor. Choices that no longer fit the product are
// dropped, which leaves a plain entry.
struct CartRow {
  std::string key() const;
  CartPayment payment() const;
  bool is_points_line() const { return payment() == kInPoints; }

  DbRow product;  // a priced product: see templating/product_query.h
  Money price;    // of one unit, at the visitor's level
  CartProductKind kind = kPlainProduct;
  std::string attach;       // the choices as stored
  std::string option_text;  // and in words
  std::int64_t quantity = 1;
  bool wants_points = false;
  bool points_allowed = false;
};

using CartRows = std::vector<CartRow>;

struct CartTotals {
  Money goods;      // the money lines at member prices
  Money web_price;  // the same at web prices
  std::int64_t points = 0;
  std::int64_t points_given = 0;  // by the money lines
  std::int64_t quantity = 0;
  double weight = 0;
};

// Throws Overflow.
CartTotals SumCart(const RequestContext& ctx, const CartRows& rows);

// One unit of the product without choices. Nothing when the product or its class is gone.
std::optional<CartRow> NewCartRow(RequestContext& ctx, std::int64_t product_id);

// Nothing for an entry that breaks the format or names no product.
std::optional<CartRow> BuildCartRow(RequestContext& ctx, std::string_view entry);
CartRows ParseCartRows(RequestContext& ctx, std::string_view text);

// The cart text: what this request wrote, else what the browser sent.
std::string ReadCartCookie(RequestContext& ctx);

inline CartRows ReadCart(RequestContext& ctx) { return ParseCartRows(ctx, ReadCartCookie(ctx)); }

// Refuses a cart that a browser would not keep, or whose sums overflow.
void WriteCartCookie(RequestContext& ctx, const CartRows& rows);

// Replaces every row of the same key, or appends. Quantities are never added up.
void UpsertCartEntry(CartRows& rows, const CartRow& row);

// Removes every row shown under that key.
void DeleteCartEntry(RequestContext& ctx, std::string_view key);

}  // namespace kestrune
