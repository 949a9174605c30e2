// Gifts: a rule offers a product, for an extra price, to orders whose goods total lies in its
// window.
#pragma once

#include "templating/block.h"

namespace kestrune {

// One row per rule that the total meets, oldest first: the gift product's d_id, d_code, d_name,
// d_unit, d_weight, d_thumbpiclink and d_webprice, and the rule's d_additionalprice.
DbRecordset FindEarnedGifts(Database& db, Money goods_total);

// The first of those rows for the product. Refuses when there is none.
DbRow RequireEarnedGift(Database& db, std::int64_t product_id, Money goods_total);

// The gifts that the visitor's cart earns.
void BlockGiftList(Block& block);

}  // namespace kestrune
