#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db_connection.h"
#include "platform/db_recordset.h"
#include "platform/sql_text.h"

namespace kestrune {

class DbPool;

// Column names with the values to store. A value must have its column's type: Money for money,
// DateTime for dates, a number for numbers. Anything goes into a text column.
using Fields = std::vector<std::pair<std::string, Value>>;

// One request's way to the database. It borrows a connection at the first statement, so a request
// served from the caches takes none. Failures throw DbError. For one thread at a time.
//
// Every statement is given either as a SqlText or as the arguments of Sql().
class Database {
 public:
  Database(DbPool& pool, const DbSchema& schema);
  ~Database();

  DbRecordset Query(const SqlText& sql);
  std::optional<DbRow> First(const SqlText& sql);  // add "limit 1" when many rows match
  Value Scalar(const SqlText& sql);                // the first value; null without a row
  std::int64_t Int(const SqlText& sql) { return Scalar(sql).ToInteger().value_or(0); }
  bool Exists(const SqlText& sql) { return First(Sql("? limit 1", sql)).has_value(); }
  std::int64_t Execute(const SqlText& sql);  // returns the number of rows changed

  template <typename... Args>
  DbRecordset Query(SqlFor<Args...> literal, const Args&... args) {
    return Query(Sql<Args...>(literal, args...));
  }
  template <typename... Args>
  std::optional<DbRow> First(SqlFor<Args...> literal, const Args&... args) {
    return First(Sql<Args...>(literal, args...));
  }
  template <typename... Args>
  Value Scalar(SqlFor<Args...> literal, const Args&... args) {
    return Scalar(Sql<Args...>(literal, args...));
  }
  template <typename... Args>
  std::int64_t Int(SqlFor<Args...> literal, const Args&... args) {
    return Int(Sql<Args...>(literal, args...));
  }
  template <typename... Args>
  bool Exists(SqlFor<Args...> literal, const Args&... args) {
    return Exists(Sql<Args...>(literal, args...));
  }
  template <typename... Args>
  std::int64_t Execute(SqlFor<Args...> literal, const Args&... args) {
    return Execute(Sql<Args...>(literal, args...));
  }

  // Rows by key.
  std::optional<DbRow> Find(SqlName table, std::int64_t id);
  std::int64_t Insert(SqlName table, const Fields& fields);  // returns the new d_id, 0 without key
  std::int64_t Insert(const DbTable& table, const Fields& fields);
  bool Update(SqlName table, std::int64_t id, const Fields& fields);  // false without such a row
  std::int64_t UpdateWhere(const DbTable& table, const Fields& fields, const SqlText& condition);

  // Inserts a copy of the row with `changes` applied and returns its d_id; 0 without such a row.
  std::int64_t CopyRow(SqlName table, std::int64_t id, const Fields& changes);

  // For counters that a power cut may set back a little. Not inside a transaction.
  void ExecuteWithoutSync(const SqlText& sql);

  // Throws std::logic_error outside a Transaction: the guard of procedures that are part of one.
  void RequireTransaction() const;

  // Hands the connection back; a later statement borrows one again. Called before waiting on the
  // network, so it throws std::logic_error inside a Transaction.
  void Release();

  const DbAddress& address() const;
  const DbSchema& schema() const { return schema_; }

  // The engine's own interface, for creating and maintaining the database.
  DbConnection& connection();

 private:
  friend class Transaction;

  DbResult Write(const SqlText& sql, bool durable = true);
  void LockWriters();

  DbPool& pool_;
  const DbSchema& schema_;
  std::unique_ptr<DbConnection> connection_;
  bool in_transaction_ = false;
};

// Makes everything up to Commit, reads included, one step that no other writer interleaves with.
// Leaving the scope without Commit rolls back. Transactions do not nest.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  ~Transaction();

  void Commit();

 private:
  void Finish();

  Database& db_;
  bool open_ = true;
};

}  // namespace kestrune
