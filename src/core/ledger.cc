/*
 * Changes members' balances and writes the ledger rows that go with them. A booking reads the
 * member's row, works out the new balance here and stores it both on the member and in the ledger.
 * Guests get ledger rows without a member row, and AddToMemberTotals changes the member row
 * without a ledger row.
 */
#include "core/ledger.h"

namespace kestrune {
namespace {

std::optional<DbRow> FindBalances(Database& db, std::string_view member) {
  // The callers compute new figures from this row and write them back. Without one transaction
  // around both steps, a change made in between could be lost.
  db.RequireTransaction();
  return db.First(
      "select d_id, d_name, d_rmbbalance, d_rmbused, d_wbbalance, d_wb, d_wbused"
      " from Kestrune_User where d_name = ?",
      member);
}

// Serves both ledgers, as their columns are the same. The member's name comes as an argument and
// entry.member is not read, which lets guest money be stored under an empty name.
template <typename Entry>
void InsertEntry(RequestContext& ctx, SqlName ledger, const Entry& entry, const std::string& member,
                 const Value& balance) {
  ctx.db().Insert(ledger, {{"d_username", member},
                           {"d_type", entry.type},
                           {"d_add", entry.add},
                           {"d_minus", entry.minus},
                           {"d_balance", balance},
                           {"d_reason", entry.reason},
                           {"d_operator", entry.operator_name},
                           {"d_addtime", ctx.now()}});
}

// One value goes to both places, so the ledger row shows the balance that the member was left
// with. The name is taken from the member's row, not from the entry.
template <typename Entry>
void Record(RequestContext& ctx, SqlName ledger, const Entry& entry, const DbRow& member,
            const char* balance_column, const Value& balance) {
  ctx.db().Update("Kestrune_User", member.id(), {{balance_column, balance}});
  InsertEntry(ctx, ledger, entry, member.Text("d_name"), balance);
}

}  // namespace

bool BookMoney(RequestContext& ctx, const MoneyEntry& entry) {
  const std::optional<DbRow> member = FindBalances(ctx.db(), entry.member);
  if (!member) return false;
  Record(ctx, "Kestrune_Account", entry, *member, "d_rmbbalance",
         member->Amount("d_rmbbalance") + entry.add - entry.minus);
  return true;
}

bool BookPoints(RequestContext& ctx, const PointsEntry& entry) {
  const std::optional<DbRow> member = FindBalances(ctx.db(), entry.member);
  if (!member) return false;
  // The checked negation matters for the lowest 64-bit number, which has no positive counterpart.
  // Adding 5 and taking 20 is a change of -15, which moves a balance of 10 to -5.
  const std::int64_t change = CheckedAdd(entry.add, CheckedMultiply(entry.minus, -1));
  Record(ctx, "Kestrune_WBLog", entry, *member, "d_wbbalance",
         CheckedAdd(member->Int("d_wbbalance"), change));
  return true;
}

void RecordGuestMoney(RequestContext& ctx, const std::vector<MoneyEntry>& entries) {
  ctx.db().RequireTransaction();
  // Runs through the entries in the order given: 100 in and then 100 out are recorded with the
  // balances 100 and 0.
  Money balance;
  for (const MoneyEntry& entry : entries) {
    balance += entry.add - entry.minus;
    InsertEntry(ctx, "Kestrune_Account", entry, "", balance);
  }
}

bool AddToMemberTotals(RequestContext& ctx, std::string_view member, const MemberTotals& change) {
  const std::optional<DbRow> row = FindBalances(ctx.db(), member);
  // An unknown member ends the expression before any write. The four new figures are worked out
  // before the single update, so a sum that overflows leaves the row as it was.
  return row && ctx.db().Update(
                    "Kestrune_User", row->id(),
                    {{"d_rmbused", row->Amount("d_rmbused") + change.money_spent},
                     {"d_wb", CheckedAdd(row->Int("d_wb"), change.points_earned)},
                     {"d_wbused", CheckedAdd(row->Int("d_wbused"), change.points_spent)},
                     {"d_wbbalance", CheckedAdd(row->Int("d_wbbalance"), change.points_balance)}});
}

}  // namespace kestrune
