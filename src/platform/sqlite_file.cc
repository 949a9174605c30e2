#include "platform/sqlite_file.h"

#include <sqlite3.h>

#include <cstdio>

#include "platform/db_connection.h"
#include "platform/files.h"

namespace kestrune {

SqliteFile::SqliteFile(const std::string& path) : handle_(nullptr, sqlite3_close_v2) {
  sqlite3* handle = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
  handle_.reset(handle);
  Require(status == SQLITE_OK);
  sqlite3_busy_timeout(handle, 10000);
}

std::string SqliteFile::Scalar(const std::string& statement) {
  sqlite3_stmt* prepared = nullptr;
  Require(sqlite3_prepare_v2(handle_.get(), statement.c_str(), -1, &prepared, nullptr) ==
          SQLITE_OK);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(prepared, sqlite3_finalize);
  const int status = sqlite3_step(prepared);
  Require(status == SQLITE_ROW || status == SQLITE_DONE);
  const unsigned char* text = status == SQLITE_ROW ? sqlite3_column_text(prepared, 0) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

void SqliteFile::CopyTo(const std::string& path) {
  const Creation creation = CreateNewFile(path, "", 0600);
  if (creation == Creation::kFailed) throw DbError("cannot create the file");
  try {
    SqliteFile target(path);
    // The copy writes the header last, and only the header keeps a file from being served.
    if (creation == Creation::kCreated) target.Scalar("pragma user_version = 0");
    target.ReplaceWith(*this);
  } catch (const DbError&) {
    if (creation == Creation::kCreated) std::remove(path.c_str());
    throw;
  }
}

void SqliteFile::Compact() {
  Scalar("vacuum");
  Scalar("pragma wal_checkpoint(truncate)");  // until then the smaller database is in the log alone
}

void SqliteFile::Require(bool succeeded) const {
  if (!succeeded) throw DbError(std::string("SQLite: ") + sqlite3_errmsg(handle_.get()));
}

void SqliteFile::ReplaceWith(SqliteFile& source) {
  sqlite3_backup* backup = sqlite3_backup_init(handle_.get(), "main", source.handle_.get(), "main");
  Require(backup != nullptr);
  // In one step: between several, each write to the source would start the copy anew.
  const int status = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (status != SQLITE_DONE) throw DbError(std::string("SQLite: ") + sqlite3_errstr(status));
}

}  // namespace kestrune
