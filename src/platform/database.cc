#include "platform/database.h"

#include <algorithm>

#include "platform/db_pool.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// Left to the engines, a wrong type would be converted quietly: 5 in a money column is not 5 yuan.
Value ForColumn(const DbColumn& column, const Value& value) {
  const bool is_whole = value.get<std::int64_t>() != nullptr;
  switch (column.type) {
    case ColumnType::kText:
      return value.ToText();
    case ColumnType::kOptionalText:
      return value.is_null() ? value : value.ToText();
    case ColumnType::kKey:
    case ColumnType::kInteger:
      if (is_whole) return value;
      break;
    case ColumnType::kOptionalInteger:
      if (is_whole || value.is_null()) return value;
      break;
    case ColumnType::kReal:
      if (is_whole || value.get<double>()) return value.ToNumber();
      break;
    case ColumnType::kMoney:
      if (value.get<Money>()) return value;
      break;
    case ColumnType::kDate:
      if (value.get<DateTime>() || value.is_null()) return value;
      break;
  }
  throw std::logic_error("a value of the wrong type for column " + column.name);
}

std::int64_t ReturnedKey(const DbResult& result) {
  return result.rows.empty() ? 0 : result.rows.front().id();
}

}  // namespace

Database::Database(DbPool& pool, const DbSchema& schema) : pool_(pool), schema_(schema) {}

Database::~Database() {
  if (connection_) pool_.Return(std::move(connection_));
}

DbRecordset Database::Query(const SqlText& sql) {
  return connection().Run(sql.text(), sql.values()).rows;
}

std::optional<DbRow> Database::First(const SqlText& sql) {
  DbRecordset rows = Query(sql);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

Value Database::Scalar(const SqlText& sql) {
  const std::optional<DbRow> row = First(sql);
  return row ? row->values().front() : Value();
}

std::int64_t Database::Execute(const SqlText& sql) { return Write(sql).changed_rows; }

void Database::ExecuteWithoutSync(const SqlText& sql) { Write(sql, /*durable=*/false); }

std::optional<DbRow> Database::Find(SqlName table, std::int64_t id) {
  return First("select * from ? where d_id = ?", table, id);
}

std::int64_t Database::Insert(SqlName table, const Fields& fields) {
  return Insert(schema_.Table(table.text()), fields);
}

std::int64_t Database::Insert(const DbTable& table, const Fields& fields) {
  std::vector<std::string> names;
  SqlText sql;
  for (const auto& [name, value] : fields) {
    sql.values_.push_back(ForColumn(table.Column(name), value));
    names.push_back(name);
  }
  sql.text_ = "insert into " + table.name() + " (" + Join(names, ", ") + ") values (" +
              Join(std::vector<std::string>(names.size(), "?"), ", ") + ")";
  if (table.has_key()) sql.Append(" returning d_id");
  return ReturnedKey(Write(sql));
}

bool Database::Update(SqlName table, std::int64_t id, const Fields& fields) {
  return UpdateWhere(schema_.Table(table.text()), fields, Sql("d_id = ?", id)) > 0;
}

std::int64_t Database::UpdateWhere(const DbTable& table, const Fields& fields,
                                   const SqlText& condition) {
  std::vector<std::string> assignments;
  SqlText sql;
  for (const auto& [name, value] : fields) {
    sql.values_.push_back(ForColumn(table.Column(name), value));
    assignments.push_back(name + " = ?");
  }
  sql.text_ = "update " + table.name() + " set " + Join(assignments, ", ");
  return Execute(sql.Append(" where ?", condition));
}

std::int64_t Database::CopyRow(SqlName table, std::int64_t id, const Fields& changes) {
  const DbTable& layout = schema_.Table(table.text());
  std::vector<std::string> names;
  SqlText sql;
  for (const auto& [name, value] : changes) {
    sql.values_.push_back(ForColumn(layout.Column(name), value));
    names.push_back(name);
  }
  std::vector<std::string> sources(names.size(), "?");
  for (const DbColumn& column : layout.columns()) {
    if (column.type == ColumnType::kKey || std::ranges::count(names, column.name) > 0) continue;
    names.push_back(column.name);
    sources.push_back(column.name);
  }
  sql.text_ =
      "insert into " + layout.name() + " (" + Join(names, ", ") + ") select " + Join(sources, ", ");
  return ReturnedKey(Write(sql.Append(" from ? where d_id = ? returning d_id", table, id)));
}

void Database::RequireTransaction() const {
  if (!in_transaction_) throw std::logic_error("this change must be part of a transaction");
}

void Database::Release() {
  if (in_transaction_) throw std::logic_error("a transaction is still open");
  if (connection_) pool_.Return(std::move(connection_));
}

const DbAddress& Database::address() const { return pool_.address(); }

DbConnection& Database::connection() {
  if (!connection_) connection_ = pool_.Borrow();
  return *connection_;
}

void Database::LockWriters() {
  // Waiting with a connection in hand could leave none for the writer whose turn it is.
  if (!in_transaction_ && pool_.writer_mutex().try_lock()) return;
  Release();
  pool_.writer_mutex().lock();
}

DbResult Database::Write(const SqlText& sql, bool durable) {
  if (in_transaction_) return connection().Run(sql.text(), sql.values());
  LockWriters();
  const std::lock_guard writing(pool_.writer_mutex(), std::adopt_lock);
  connection().SetDurable(durable);
  return connection().Run(sql.text(), sql.values());
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.LockWriters();
  try {
    db_.connection().SetDurable(true);
    db_.connection().BeginWriting();
  } catch (...) {
    Finish();
    throw;
  }
  db_.in_transaction_ = true;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.connection().Run("rollback", {});
  } catch (const DbError&) {
    // The engine has rolled back already, or the connection is lost and the pool will drop it.
  }
  Finish();
}

void Transaction::Commit() {
  db_.connection().Run("commit", {});
  Finish();
}

void Transaction::Finish() {
  open_ = false;
  db_.in_transaction_ = false;
  db_.pool_.writer_mutex().unlock();
}

}  // namespace kestrune
