// The one place where a member's balances move. Every procedure here is part of its caller's
// transaction, and tells whether the member exists; if not, nothing was written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/request_context.h"

namespace kestrune {

enum class MoneyEntryType {
  kDeposit = 1,
  kManualAddition = 2,
  kSpending = 100,
  kManualDeduction = 101,
};

enum class PointsEntryType {
  kRegistration = 1,
  kBirthday = 2,
  kPurchase = 3,
  kManualAddition = 4,
  kSpending = 100,
  kManualDeduction = 101,
};

template <typename Type, typename Amount>
struct LedgerEntry {
  std::string member;
  Type type;
  Amount add = {};
  Amount minus = {};
  std::string reason;
  std::string operator_name;
};

using MoneyEntry = LedgerEntry<MoneyEntryType, Money>;
using PointsEntry = LedgerEntry<PointsEntryType, std::int64_t>;

// Moves the balance by add - minus and records it, with the balance after. A balance may go below
// zero; whoever must prevent that tests it in the same transaction.
bool BookMoney(RequestContext& ctx, const MoneyEntry& entry);
bool BookPoints(RequestContext& ctx, const PointsEntry& entry);

// Records money that passed through for a guest, who has no balance: it counts from zero.
void RecordGuestMoney(RequestContext& ctx, const std::vector<MoneyEntry>& entries);

// Changes to the figures that have no ledger row.
struct MemberTotals {
  Money money_spent = {};           // d_rmbused
  std::int64_t points_earned = 0;   // d_wb
  std::int64_t points_spent = 0;    // d_wbused
  std::int64_t points_balance = 0;  // d_wbbalance: an order's points are recorded on the order
};

bool AddToMemberTotals(RequestContext& ctx, std::string_view member, const MemberTotals& change);

}  // namespace kestrune
