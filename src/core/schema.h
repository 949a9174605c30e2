#pragma once

#include <string>
#include <string_view>

#include "platform/database.h"

namespace kestrune {

// Raise it with every change to the tables that a database of the earlier version must undergo,
// and teach UpgradeShopTables the step.
inline constexpr char kSchemaVersion[] = "3";

// The shop's 47 tables and kStateTable. There are no foreign keys: a delete names what it takes
// along, and rows that it leaves behind are never shown.
const DbSchema& ShopSchema();

// The program's own notes about a database, by name.
inline constexpr char kStateTable[] = "KestruneState";
inline constexpr char kSchemaVersionState[] = "schema_version";
inline constexpr char kSecretState[] = "secret";  // drawn at creation; never shown
inline constexpr char kBirthdayAwardState[] = "birthday_award_day";

// Brings the tables of a database of an earlier version up to kSchemaVersion. False for a version
// that it does not know. Part of the caller's transaction.
bool UpgradeShopTables(Database& db, std::string_view version);

// Whether the version is an earlier one that UpgradeShopTables brings up to date.
bool IsEarlierSchemaVersion(std::string_view version);

std::string ReadState(Database& db, std::string_view name);  // empty when absent
void WriteState(Database& db, std::string_view name, std::string_view value);

inline constexpr int kProductAttributeCount = 30;  // Kestrune_Product.d_col1 and on
inline constexpr int kMemberFieldCount = 20;       // Kestrune_User.d_col1 and on

}  // namespace kestrune
