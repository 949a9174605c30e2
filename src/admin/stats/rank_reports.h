// Products, their classes and members, ranked by one measure, highest first. Sales are the lines of
// paid orders; a class counts the products that are in it now, not those of its subclasses.
#pragma once

#include "core/request_context.h"

namespace kestrune {

// Within the month of `year` and `month`: by quantity, amount, and number of order lines.
void AdminStatSellQuantityRank(RequestContext& ctx);
void AdminStatSellAccountRank(RequestContext& ctx);
void AdminStatOrderRank(RequestContext& ctx);
void AdminStatClassQuantityRank(RequestContext& ctx);
void AdminStatClassAccountRank(RequestContext& ctx);
void AdminStatClassOrderRank(RequestContext& ctx);

// By the counter that `ordertype` names.
void AdminStatProductHitsRank(RequestContext& ctx);
void AdminStatClassHitsRank(RequestContext& ctx);
void AdminStatMemberBuyRank(RequestContext& ctx);

// Over all time: by the quantity bought per visit.
void AdminStatBuyRateRank(RequestContext& ctx);
void AdminStatClassBuyRateRank(RequestContext& ctx);

}  // namespace kestrune
