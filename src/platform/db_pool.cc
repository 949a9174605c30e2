/*
 * Lends out connections up to a fixed number; borrowed_ counts the loans, so each successful
 * Borrow needs one Return.
 */
#include "platform/db_pool.h"

namespace kestrune {

std::unique_ptr<DbConnection> DbPool::Borrow() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return borrowed_ < kMostConnections; });
  ++borrowed_;
  while (!idle_.empty()) {
    std::unique_ptr<DbConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    if (connection->IsReusable()) return connection;
  }
  lock.unlock();
  try {
    return address_.engine == DbEngine::kSqlite ? ConnectToSqlite(address_, /*create=*/false)
                                                : ConnectToPostgres(address_);
  } catch (...) {
    // The slot was claimed before connecting, so null gives it back and wakes a waiter. The lock
    // must be released by now, because Return takes the same mutex.
    Return(nullptr);
    throw;
  }
}

void DbPool::Return(std::unique_ptr<DbConnection> connection) {
  if (connection && !connection->IsReusable()) connection.reset();
  {
    const std::lock_guard lock(mutex_);
    if (connection) idle_.push_back(std::move(connection));
    --borrowed_;
  }
  returned_.notify_one();
}

DbPool& DbPools::For(const DbAddress& address) {
  const std::lock_guard lock(mutex_);
  // Map entries never move, so the reference stays valid while other pools are added.
  return pools_.try_emplace(address, address).first->second;
}

}  // namespace kestrune
