/*
 * Implements DbConnection on one SQLite handle. Run carries the work: it takes a compiled
 * statement from a cache keyed by the SQL text, binds the values, collects all rows and resets the
 * statement for its next use. The constructor and BeginWriting go through Run as well, while
 * SetDurable bypasses the cache. Errors leave as DbError with SQLite's own message, read from the
 * handle before anything else is done with it.
 */
#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

#include "platform/db_connection.h"

namespace kestrune {
namespace {

template <auto kRelease>
struct Releaser {
  template <typename T>
  void operator()(T* handle) const {
    kRelease(handle);
  }
};

int Bind(sqlite3_stmt* statement, int position, const Value& value) {
  if (value.is_null()) return sqlite3_bind_null(statement, position);
  if (const auto* whole = value.get<std::int64_t>()) {
    return sqlite3_bind_int64(statement, position, *whole);
  }
  if (const auto* money = value.get<Money>()) {
    // Money is stored as a whole number of units, so ReadColumn gives it back as a plain integer.
    return sqlite3_bind_int64(statement, position, money->units());
  }
  if (const auto* real = value.get<double>())
    return sqlite3_bind_double(statement, position, *real);
  const std::string text = value.ToText();
  // SQLITE_TRANSIENT makes SQLite copy the text, which is gone when this function returns.
  return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

Value ReadColumn(sqlite3_stmt* statement, int position) {
  sqlite3_value* cell = sqlite3_column_value(statement, position);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return sqlite3_value_int64(cell);
    case SQLITE_FLOAT:
      return sqlite3_value_double(cell);
    default:
      // The text is fetched before its size, because the conversion to UTF-8 can change the number
      // of bytes. Passing the size keeps zero bytes inside the value.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
      return std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(cell)));
  }
}

class SqliteConnection final : public DbConnection {
 public:
  SqliteConnection(const std::string& path, bool create) {
    // The allocation statistics would put one lock around every allocation of every connection.
    static std::once_flag configured;
    // SQLite accepts this setting only before it is initialised, hence ahead of the open.
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });

    sqlite3* handle = nullptr;
    // SQLITE_OPEN_NOMUTEX drops the lock on the connection, so two threads must not use it at the
    // same time.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int status = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    // A failed open can still yield a handle. Taking it first lets Fail read the message and gets
    // it closed.
    handle_.reset(handle);
    if (status != SQLITE_OK) Fail();
    sqlite3_busy_timeout(handle, 10000);
    Run("pragma journal_mode = wal", {});
    Run("pragma synchronous = full", {});
  }

  DbResult Run(const std::string& statement, const std::vector<Value>& values) override {
    const Prepared& prepared = Prepare(statement);
    // The deleter resets the statement and doesn't destroy it, so it goes back to the cache ready
    // for use even after a throw. Left unreset, it could hold its read lock. A reset keeps the old
    // bindings, so callers must give a value for each "?".
    const std::unique_ptr<sqlite3_stmt, Releaser<sqlite3_reset>> running(prepared.handle.get());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (Bind(running.get(), static_cast<int>(i + 1), values[i]) != SQLITE_OK) Fail();
    }
    DbResult result;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(running.get())) == SQLITE_ROW) {
      const int count = sqlite3_column_count(running.get());
      std::vector<Value> row;
      row.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) row.push_back(ReadColumn(running.get(), i));
      result.rows.emplace_back(prepared.columns, std::move(row));
    }
    if (status != SQLITE_DONE) Fail();
    // This counts for an insert, update or delete; other statements leave the earlier number
    // standing.
    result.changed_rows = sqlite3_changes64(handle_.get());
    return result;
  }

  // Taking the write lock at once puts the wait here, under the busy timeout. A transaction that
  // began by reading could fail later when it turned to writing.
  void BeginWriting() override { Run("begin immediate", {}); }

  void SetDurable(bool durable) override {
    if (durable == durable_) return;
    // A pragma acts when it is prepared, so it cannot come from the statement cache.
    const char* pragma = durable ? "pragma synchronous = full" : "pragma synchronous = normal";
    if (sqlite3_exec(handle_.get(), pragma, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
    durable_ = durable;
  }

  // Autocommit is off while a transaction is open, and such a connection must not be passed on.
  bool IsReusable() override { return sqlite3_get_autocommit(handle_.get()) != 0; }

  bool HasTable(const std::string& name) override {
    return !Run("select 1 from sqlite_master where name = ?", {name}).rows.empty();
  }

 private:
  struct Prepared {
    std::unique_ptr<sqlite3_stmt, Releaser<sqlite3_finalize>> handle;
    // Shared with the rows of each result, which can outlive this cache entry.
    std::shared_ptr<const DbColumns> columns;
  };

  [[noreturn]] void Fail() const {
    throw DbError(std::string("SQLite: ") + sqlite3_errmsg(handle_.get()));
  }

  const Prepared& Prepare(const std::string& statement) {
    if (const auto found = prepared_.find(statement); found != prepared_.end()) {
      return found->second;
    }
    // This destroys all cached statements, so a reference from an earlier Prepare must not be used
    // after another call.
    if (prepared_.size() >= kMostPreparedStatements) prepared_.clear();
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(handle_.get(), statement.c_str(), -1, &handle, nullptr) != SQLITE_OK) {
      Fail();
    }
    // The entry is made after compiling has succeeded, so a faulty statement leaves no empty entry
    // behind.
    Prepared& prepared = prepared_[statement];
    prepared.handle.reset(handle);
    const int width = sqlite3_column_count(handle);
    std::vector<std::string> names;
    names.reserve(width);
    for (int i = 0; i < width; ++i) {
      names.emplace_back(sqlite3_column_name(handle, i));
    }
    prepared.columns = std::make_shared<DbColumns>(std::move(names));
    return prepared;
  }

  // Declared before the cache, so that the statements are finalized before the connection closes.
  std::unique_ptr<sqlite3, Releaser<sqlite3_close_v2>> handle_;
  std::unordered_map<std::string, Prepared> prepared_;
  bool durable_ = true;
};

}  // namespace

std::unique_ptr<DbConnection> ConnectToSqlite(const DbAddress& address, bool create) {
  return std::make_unique<SqliteConnection>(address.name, create);
}

}  // namespace kestrune
