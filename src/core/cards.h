// The one place where cards leave the stock. Every procedure that changes something is part of its
// caller's transaction, so no card can go to two lines.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/database.h"

namespace kestrune {

// Whether a row of Kestrune_OrderDetail is delivered as cards. A gift line never is.
bool IsCardLine(const DbRow& line);

std::int64_t CountUnsoldCards(Database& db, std::int64_t product_id);

// The cards that one order line was given.
struct CardClaim {
  std::int64_t line_id;
  std::int64_t product_id;
  DbRecordset cards;  // d_id and d_memo, oldest first
};

// Books the product's oldest unsold cards to the line's order, one per unit, marks the line as sent
// and lowers the product's stock. `line` is an unsent card line, read in the same transaction.
// Nothing, and nothing written, when the cards are too few or the quantity is below 1.
std::optional<CardClaim> ClaimCards(Database& db, const DbRow& line);

// Undoes a claim whose cards did not reach the buyer. It may run in a later transaction.
void ReleaseCards(Database& db, const CardClaim& claim);

// Gives every unsent card line of a paid order its cards, and marks an order of nothing but card
// lines as shipped. Returns false when the cards are too few for all lines; then none gets any.
[[nodiscard]] bool HandOutCards(Database& db, std::int64_t order_id);

}  // namespace kestrune
