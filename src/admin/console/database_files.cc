#include "admin/console/database_files.h"

#include <fmt/core.h>

#include <filesystem>
#include <mutex>

#include "core/card_cipher.h"
#include "core/schema.h"
#include "host/settings.h"
#include "platform/db_pool.h"
#include "platform/files.h"
#include "platform/site_files.h"
#include "platform/sqlite_file.h"
#include "templating/caches.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// While the shop's own file is rewritten, its writers wait their turn instead of timing out.
std::unique_lock<std::mutex> HoldOffWriters(RequestContext& ctx, const std::string& path) {
  if (!IsOwnDatabase(ctx, path)) return {};
  ctx.db().Release();
  return std::unique_lock(ctx.server.databases.For(ctx.db().address()).writer_mutex());
}

}  // namespace

bool IsOwnDatabase(RequestContext& ctx, const std::string& path) {
  return IsSameFile(path, ctx.db().address().name);
}

std::string MapDatabasePath(RequestContext& ctx, std::string_view site_path) {
  std::string path = OrRefuse(ctx.files().MapPath(site_path), kBadDatabasePath);
  if (IsSqliteJournalName(path)) Refuse(kBadDatabasePath);
  if (IsOwnDatabase(ctx, path)) return path;
  for (const HostPage& page : ctx.server.settings.pages) {
    if (page.DbType != "1" && IsSameFile(path, ctx.files().MapPath(page.dbpath).value_or(""))) {
      Refuse(kBadDatabasePath);
    }
  }
  return path;
}

bool IsSoundShopDatabase(const std::string& path) {
  try {
    SqliteFile file(path);
    for (const DbTable& table : ShopSchema().tables) {
      file.Scalar(fmt::format("select 1 from {} limit 1", table.name()));
    }
    const std::string version = file.Scalar(fmt::format(
        "select d_value from {} where d_name = '{}'", kStateTable, kSchemaVersionState));
    return (version == kSchemaVersion || IsEarlierSchemaVersion(version)) && file.IsIntact();
  } catch (const DbError&) {
    return false;
  }
}

void CopyDatabase(RequestContext& ctx, const std::string& source, const std::string& target) {
  std::error_code error;
  if (IsSameFile(source, target) || (fs::exists(target, error) && !IsDatabaseFile(target))) {
    Refuse(kBadDatabasePath);
  }
  fs::create_directories(fs::path(target).parent_path(), error);  // else the copy fails

  {
    const auto writers = HoldOffWriters(ctx, target);
    SqliteFile(source).CopyTo(target);
  }
  if (!IsOwnDatabase(ctx, target)) return;
  // A copy of an older shop has the tables of its version, which the pages of this one expect
  // brought up to date as a start would. It may also hold cards as typed and no card key; under
  // the empty key, cards added before the next start would be lost to the key that it draws.
  Transaction tx(ctx.db());
  const std::string version = ReadState(ctx.db(), kSchemaVersionState);
  if (version != kSchemaVersion) UpgradeShopTables(ctx.db(), version);
  SealStoredCards(ctx.db(), ctx.random());
  tx.Commit();
  ClearAllCaches(ctx);
}

void CompactDatabase(RequestContext& ctx, const std::string& path) {
  const auto writers = HoldOffWriters(ctx, path);
  SqliteFile(path).Compact();
}

}  // namespace kestrune
