#pragma once

#include <optional>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// The exchange rate "a:b": `points` points count as `money` yuan.
struct PointsRate {
  // Nothing unless the text is two numbers above 0 joined by a colon.
  static std::optional<PointsRate> Parse(std::string_view text);

  double points;
  double money;
};

// Moves the member up, never down, to the highest automatic level that the configured measure
// (money spent, points, or both) has reached. Part of the caller's transaction.
void UpgradeMemberLevel(RequestContext& ctx, std::string_view member_name);

}  // namespace kestrune
