/*
 * Decides whether a member name is free and moves a member's rows to another name. Both jobs walk
 * the same table list, so a table added there is checked and moved alike.
 */
#include "core/member_names.h"

#include <algorithm>

#include "core/refusal.h"

namespace kestrune {
namespace {

// The owner column is d_username unless an entry names another, as Kestrune_Remit does.
struct OwnedTable {
  SqlName table;
  SqlName owner = "d_username";
};

constexpr OwnedTable kOwnedTables[] = {
    {"Kestrune_Order"},   {"Kestrune_Account"}, {"Kestrune_WBLog"},           {"Kestrune_Favorite"},
    {"Kestrune_Message"}, {"Kestrune_Prepay"},  {"Kestrune_Remit", "d_user"},
};

}  // namespace

std::optional<DbRow> FindMember(Database& db, std::string_view name) {
  return db.First("select * from Kestrune_User where d_name = ?", name);
}

// One matching row in one table is enough to refuse, even when no member has the name.
void RequireUnusedMemberName(Database& db, const std::string& name) {
  db.RequireTransaction();
  const auto owns_rows = [&](const OwnedTable& owned) {
    return db.Exists("select 1 from ? where ? = ?", owned.table, owned.owner, name);
  };
  if (FindMember(db, name) || std::ranges::any_of(kOwnedTables, owns_rows)) {
    Refuse("提示：" + name + "已经被注册！");
  }
}

// Kestrune_User is not in the list, so its d_name stays as it is here.
void MoveMemberRows(Database& db, std::string_view old_name, std::string_view new_name) {
  db.RequireTransaction();
  for (const auto& [table, owner] : kOwnedTables) {
    db.Execute("update ? set ? = ? where ? = ?", table, owner, new_name, owner, old_name);
  }
}

}  // namespace kestrune
