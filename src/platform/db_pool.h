#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/db_connection.h"

namespace kestrune {

// A bounded set of reusable connections to one database. Safe to share between threads.
class DbPool {
 public:
  explicit DbPool(DbAddress address) : address_(std::move(address)) {}

  const DbAddress& address() const { return address_; }

  // Waits for a free connection, opening one if need be. Throws DbError when it cannot be opened.
  std::unique_ptr<DbConnection> Borrow();
  void Return(std::unique_ptr<DbConnection> connection);

  // Held while writing. The engines exclude writers by themselves, but SQLite does it by sleeping
  // and retrying, and either way a waiting writer would keep a connection from the readers.
  std::mutex& writer_mutex() { return writer_mutex_; }

 private:
  static constexpr int kMostConnections = 16;

  const DbAddress address_;
  std::mutex writer_mutex_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<DbConnection>> idle_;
  int borrowed_ = 0;
};

// One pool per database. Safe to share between threads.
class DbPools {
 public:
  DbPool& For(const DbAddress& address);

 private:
  std::mutex mutex_;
  std::map<DbAddress, DbPool> pools_;
};

}  // namespace kestrune
