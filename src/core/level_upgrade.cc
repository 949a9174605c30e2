/*
 * Raises a member to the level that their spending or points have earned. The configured mode
 * turns the member's totals into one amount of money, which is compared with the amounts that the
 * levels require. When no amount can be formed, the level stays as it is.
 */
#include "core/level_upgrade.h"

#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

enum UpgradeMode { kByMoney = 1, kByPoints = 2, kByMoneyAndPoints = 3 };

// The result is money in each mode, since d_moneyneeded is what it is held against.
std::optional<Money> Measure(const DbRow& config, const DbRow& member) {
  switch (config.Int("d_upgradeflag")) {
    case kByMoney:
      return member.Amount("d_rmbused");
    case kByPoints:
      // In this mode a point counts as one yuan and the exchange rate is not consulted.
      return Yuan(member.Int("d_wb"));
    case kByMoneyAndPoints: {
      // A payment must not fail over a bad rate.
      const std::optional<PointsRate> rate = PointsRate::Parse(config.Text("d_wbtormbrate"));
      if (!rate) return std::nullopt;
      // At a rate of "100:1", 500 points add 5 yuan to the money spent.
      return member.Amount("d_rmbused") +
             Yuan(member.Int("d_wb")).Scaled(rate->money, rate->points);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<PointsRate> PointsRate::Parse(std::string_view text) {
  const std::vector<std::string> parts = Split(text, ":");
  if (parts.size() != 2) return std::nullopt;
  // A part that is no number becomes 0 and is refused by the test below, together with zero and
  // negative rates.
  const PointsRate rate{ParseNumber(parts[0]).value_or(0), ParseNumber(parts[1]).value_or(0)};
  if (rate.points <= 0 || rate.money <= 0) return std::nullopt;
  return rate;
}

void UpgradeMemberLevel(RequestContext& ctx, std::string_view member_name) {
  Database& db = ctx.db();
  db.RequireTransaction();
  // The inner join gives no row for a member whose level no longer exists, and such a member is
  // left alone.
  const std::optional<DbRow> member = db.First(
      "select u.d_id, u.d_rmbused, u.d_wb, l.d_moneyneeded"
      " from Kestrune_User u join Kestrune_UserLevel l on l.d_id = u.d_level where u.d_name = ?",
      member_name);
  const std::optional<Money> reached = member ? Measure(ctx.config(), *member) : std::nullopt;
  if (!reached) return;
  // The bound above the present level's requirement is strict, so the move is neither down nor
  // sideways. With levels at 0, 500 and 2000, a member on the first who has reached 1200 goes to
  // the one at 500.
  const std::optional<DbRow> level = db.First(
      "select d_id from Kestrune_UserLevel"
      " where d_isupgradeflag = 1 and d_moneyneeded <= ? and d_moneyneeded > ?"
      " order by d_moneyneeded desc, d_order, d_id limit 1",
      *reached, member->Amount("d_moneyneeded"));
  if (level) db.Update("Kestrune_User", member->id(), {{"d_level", level->id()}});
}

}  // namespace kestrune
