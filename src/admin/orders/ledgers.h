#pragma once

#include <string_view>

#include "core/request_context.h"
#include "core/select_box.h"

namespace kestrune {

// What tells the points ledger from the money ledger on the console's pages.
struct LedgerKind {
  SqlName table;
  std::string_view list_url;
  Options types;  // the type codes with their names, as the pages offer them

  // The name of a stored type code; empty for a code without one.
  Html TypeName(const Value& code) const;
};

const LedgerKind& PointsLedger();
const LedgerKind& MoneyLedger();

// The lists of both ledgers, with their search and the deletion of rows. Deleting a row forgets
// the record of a change; it moves no balance.
void AdminWBLog(RequestContext& ctx);
void AdminPrepayLog(RequestContext& ctx);

}  // namespace kestrune
