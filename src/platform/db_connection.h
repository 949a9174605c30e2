// What an engine provides. Pages use Database instead.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db_recordset.h"
#include "platform/db_schema.h"

namespace kestrune {

// A failed connection or statement. The message never holds a bound value or a password.
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DbAddress {
  DbEngine engine = DbEngine::kSqlite;
  std::string name;    // the file's physical path, or the database's name on the server
  std::string server;  // "host" or "host:port"
  std::string user;
  std::string password;

  auto operator<=>(const DbAddress&) const = default;
};

struct DbResult {
  DbRecordset rows;
  std::int64_t changed_rows = 0;
};

// One connection, used by one thread at a time. Failures throw DbError.
class DbConnection {
 public:
  // Each connection keeps this many prepared statements, then starts afresh.
  static constexpr std::size_t kMostPreparedStatements = 256;

  virtual ~DbConnection() = default;

  virtual DbResult Run(const std::string& statement, const std::vector<Value>& values) = 0;

  // Starts a transaction that excludes every other writer.
  virtual void BeginWriting() = 0;

  // Whether commits wait until the change is on disk.
  virtual void SetDurable(bool durable) = 0;

  // False when the connection is lost or stuck inside a transaction.
  virtual bool IsReusable() = 0;

  virtual bool HasTable(const std::string& name) = 0;

  // Readies an empty database for the schema's column types.
  virtual void PrepareForSchema() {}

  // Makes the table's next key follow keys that were inserted explicitly.
  virtual void AdvanceKey(const std::string& /*table*/) {}
};

// `create` lets a missing file come into being; otherwise it is a failure.
std::unique_ptr<DbConnection> ConnectToSqlite(const DbAddress& address, bool create);
std::unique_ptr<DbConnection> ConnectToPostgres(const DbAddress& address);

}  // namespace kestrune
