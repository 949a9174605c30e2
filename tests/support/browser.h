#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "host/http_message.h"
#include "platform/url.h"

namespace kestrune {

class WebHost;

struct Answer {
  // The message of the page's first alert script, without the notice that follows a refusal;
  // empty when there is none.
  std::string alert() const;

  // Where a redirect or a location script leads; empty when there is none.
  std::string redirect() const;

  bool Has(std::string_view part) const { return text.find(part) != std::string::npos; }

  int status = 0;
  HttpHeaders headers;
  std::string text;  // the body, decoded when it is in code page 936
};

// Sends requests to a shop in process and keeps its cookies. Threads may share one.
class Browser {
 public:
  // An address that starts with "?" goes to `page`.
  Browser(WebHost& host, std::string page) : host_(host), page_(std::move(page)) {}
  Browser(const Browser& other);

  // Text in the address is sent in code page 936, as from one of the shop's pages.
  Answer Get(std::string_view address);
  Answer Post(std::string_view address, const UrlParameters& form);
  Answer PostBody(std::string_view address, std::string_view content_type, std::string body);

  std::string Cookie(const std::string& name) const;  // decoded
  void SetCookie(const std::string& name, std::string_view value);

  HttpHeaders headers;  // sent with every request

 private:
  friend class TestShop;

  HttpRequest Prepare(std::string_view address) const;
  Answer Receive(HttpResponse response);

  WebHost& host_;
  const std::string page_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> cookies_;
};

}  // namespace kestrune
