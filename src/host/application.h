#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kestrune {

// Orders requests against the emptying of caches; see Cached.
using Epoch = std::uint64_t;

// State that all requests share, kept until the server stops. Safe to share between threads.
class Application {
 public:
  // The object under `key`, made on first use. It guards its own content.
  template <typename T>
  T& Slot(const std::string& key) {
    const std::lock_guard lock(mutex_);
    std::any& slot = slots_[key];
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }

  Epoch epoch() const { return epoch_; }
  Epoch StartNewEpoch() { return ++epoch_; }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::any> slots_;
  std::atomic<Epoch> epoch_ = 0;
};

// An immutable value that is loaded on demand and dropped when its source changes.
//
// What a request loads is kept only when the request began after the last emptying. Otherwise it
// may have read the old rows, and would put them back for good.
template <typename T>
class Cached {
 public:
  // `load` returns a T and runs without the lock. `began` is the request's epoch.
  template <typename Load>
  std::shared_ptr<const T> Get(Epoch began, const Load& load) {
    if (const std::lock_guard lock(mutex_); value_) return value_;
    auto loaded = std::make_shared<const T>(load());
    if (const std::lock_guard lock(mutex_); began >= emptied_) value_ = loaded;
    return loaded;
  }

  // Call after the change is committed.
  void Clear(Application& application) {
    const std::lock_guard lock(mutex_);
    emptied_ = application.StartNewEpoch();
    value_.reset();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const T> value_;
  Epoch emptied_ = 0;
};

}  // namespace kestrune
