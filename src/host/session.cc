/*
 * Works on a copy of the visitor's values, loaded once per request: Get reads the copy, and Set
 * writes both the copy and the store. An empty id_ means that there is no stored session yet.
 */
#include "host/session.h"

#include "host/request.h"
#include "host/response.h"
#include "host/session_store.h"

namespace kestrune {
namespace {

constexpr char kCookieName[] = "KestruneSession";

}  // namespace

Session::Session(SessionStore& store, const Request& request, Response& response)
    : store_(store), response_(response) {
  std::string id = request.Cookie(kCookieName);
  if (id.empty()) return;
  // An id the store does not know is dropped, so a later Set opens a session under a fresh one.
  if (std::optional<SessionValues> values = store_.Load(id)) {
    id_ = std::move(id);
    values_ = std::move(*values);
  }
}

std::string Session::Get(const std::string& key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? "" : found->second;
}

void Session::Set(const std::string& key, const std::string& value) {
  values_[key] = value;
  if (!id_.empty()) {
    store_.Set(id_, key, value);
  } else if (!detached_) {
    Open();
  }
}

void Session::Renew() {
  if (id_.empty()) return;
  store_.Remove(id_);
  Open();
}

void Session::Abandon() {
  values_.clear();
  if (id_.empty()) return;
  store_.Remove(std::exchange(id_, ""));
  response_.SetCookie(kCookieName, "", 0);
}

// Leaves the stored session and the cookie alone. The flag keeps Set from opening a new session.
void Session::Detach() {
  detached_ = true;
  id_.clear();
  values_.clear();
}

void Session::Open() {
  id_ = store_.Create(values_);
  response_.SetCookie(kCookieName, id_);
}

}  // namespace kestrune
