/*
 * Assigns stored cards to order lines and takes them back. ClaimCards serves a single line,
 * HandOutCards a whole order after checking that the stock covers all of it, and both write
 * through MoveCards. That keeps the card's sale flag, the line's sent flag and the product's stock
 * in step.
 */
#include "core/cards.h"

#include <algorithm>
#include <map>

#include "core/orders.h"

namespace kestrune {
namespace {

// Moves the claim's cards to the order, or back into the stock for order 0.
void MoveCards(Database& db, const CardClaim& claim, std::int64_t order_id) {
  const bool sold = order_id != 0;
  for (const DbRow& card : claim.cards) {
    db.Update("Kestrune_ProductVirtual", card.id(),
              {{"d_saleflag", sold}, {"d_orderid", order_id}});
  }
  db.Update("Kestrune_OrderDetail", claim.line_id, {{"d_sendflag", sold}});
  const std::int64_t count = std::ssize(claim.cards);
  db.Execute("update Kestrune_Product set d_stock = d_stock + ? where d_id = ?",
             sold ? -count : count, claim.product_id);
}

// Several lines may draw on one product's cards.
bool HasCardsFor(Database& db, const DbRecordset& lines) {
  // Adds up the need per product first. Lines of 2 and 3 units of one product need 5 cards;
  // checked singly, both would pass with 3.
  std::map<std::int64_t, std::int64_t> needed;
  for (const DbRow& line : lines) needed[line.Int("d_productid")] += line.Int("d_productnum");
  return std::ranges::all_of(
      needed, [&](const auto& need) { return CountUnsoldCards(db, need.first) >= need.second; });
}

}  // namespace

// A null flag is not the same as 0: such a line is no card line.
bool IsCardLine(const DbRow& line) {
  return !line.IsNull("d_entityflag") && line.Int("d_entityflag") == 0;
}

std::int64_t CountUnsoldCards(Database& db, std::int64_t product_id) {
  return db.Int(
      "select count(*) from Kestrune_ProductVirtual where d_productid = ? and d_saleflag = 0",
      product_id);
}

std::optional<CardClaim> ClaimCards(Database& db, const DbRow& line) {
  db.RequireTransaction();
  const std::int64_t quantity = line.Int("d_productnum");
  if (quantity < 1) return std::nullopt;
  CardClaim claim = {.line_id = line.id(), .product_id = line.Int("d_productid")};
  claim.cards = db.Query(
      "select d_id, d_memo from Kestrune_ProductVirtual where d_productid = ? and d_saleflag = 0"
      " order by d_id limit ?",
      claim.product_id, quantity);
  // The limit returns fewer rows when the stock runs short, so this must come before anything is
  // written.
  if (std::ssize(claim.cards) < quantity) return std::nullopt;
  MoveCards(db, claim, line.Int("d_orderid"));
  return claim;
}

void ReleaseCards(Database& db, const CardClaim& claim) {
  db.RequireTransaction();
  MoveCards(db, claim, 0);
}

bool HandOutCards(Database& db, std::int64_t order_id) {
  db.RequireTransaction();
  DbRecordset lines =
      db.Query("select * from Kestrune_OrderDetail where d_orderid = ? order by d_id", order_id);
  // Taken before the filter below, after which only card lines remain and a mixed order would pass
  // for one of cards alone.
  const bool only_cards = !lines.empty() && std::ranges::all_of(lines, IsCardLine);
  // The shopkeeper may have mailed a line's cards before the payment arrived.
  std::erase_if(lines,
                [](const DbRow& line) { return !IsCardLine(line) || line.Flag("d_sendflag"); });
  if (!HasCardsFor(db, lines)) return false;

  for (const DbRow& line : lines) ClaimCards(db, line);
  // Also reached when every card line was sent earlier: nothing is left to claim, and the order
  // still becomes shipped.
  if (only_cards) db.Update("Kestrune_Order", order_id, {{"d_state", kOrderShipped}});
  return true;
}

}  // namespace kestrune
