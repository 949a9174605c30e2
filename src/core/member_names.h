// Members are known everywhere by name, without regard to letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/database.h"

namespace kestrune {

std::optional<DbRow> FindMember(Database& db, std::string_view name);

// Refuses a name that a member has, or that still owns a deleted member's orders, ledgers or
// messages: whoever took it would get them. Part of the caller's transaction.
void RequireUnusedMemberName(Database& db, const std::string& name);

// Hands everything that belongs to a member over to the new name. Part of the caller's transaction.
void MoveMemberRows(Database& db, std::string_view old_name, std::string_view new_name);

}  // namespace kestrune
