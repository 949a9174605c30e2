// The rules for the database files that an administrator names. Paths are physical unless they are
// called site paths.
#pragma once

#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

inline constexpr char kBadDatabasePath[] = "提示：路径错误！";

// Whether the file is the one that this shop runs on.
bool IsOwnDatabase(RequestContext& ctx, const std::string& path);

// Refuses a path that leaves the site, or names a journal or the database of another shop.
std::string MapDatabasePath(RequestContext& ctx, std::string_view site_path);

// Whether the file is an undamaged database with the tables of this version of the shop, or of an
// earlier one.
bool IsSoundShopDatabase(const std::string& path);

// Both throw DbError, leaving the target as it was. A copy is refused unless its target is new or
// another database. When it replaces the shop's own, its tables are brought up to date and its
// cards sealed as at a start, and the storefront follows at once.
void CopyDatabase(RequestContext& ctx, const std::string& source, const std::string& target);
void CompactDatabase(RequestContext& ctx, const std::string& path);

}  // namespace kestrune
