#pragma once

#include <map>
#include <string>

namespace kestrune {

class Request;
class Response;
class SessionStore;

// One request's view of its visitor's session.
//
// A session comes into being only when something is stored in it, so a gateway's return, which
// arrives without cookies, never replaces the buyer's.
class Session {
 public:
  Session(SessionStore& store, const Request& request, Response& response);

  std::string Get(const std::string& key) const;  // empty when absent
  void Set(const std::string& key, const std::string& value);

  // Moves the values to a new id. Every login does so first: an id that someone else planted or
  // saw earlier must not become a logged-in one.
  void Renew();

  // Ends the session with everything in it.
  void Abandon();

  // The rest of the request sees an empty session, and nothing it stores is kept.
  void Detach();
  bool IsDetached() const { return detached_; }

 private:
  void Open();

  SessionStore& store_;
  Response& response_;
  std::string id_;
  std::map<std::string, std::string> values_;
  bool detached_ = false;
};

}  // namespace kestrune
