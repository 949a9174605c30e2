#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/http_message.h"
#include "platform/html.h"

namespace kestrune {

// Unwinds a page whose answer is complete. Not a failure, hence not a std::exception.
struct ResponseEnded {};

// A page's answer, buffered whole and sent in code page 936.
class Response {
 public:
  explicit Response(bool https);

  void Write(const Html& html) { body_ += html; }
  Html& body() { return body_; }

  // Makes the answer a redirect, whatever is written before or after. The page goes on.
  void Redirect(std::string_view url);

  // A page that states a failure says so in its status, too.
  void SetStatus(int status) { http_.status = status; }

  [[noreturn]] void End() { throw ResponseEnded(); }

  // A cookie for the whole site that scripts cannot read. Without `days` it ends with the browser;
  // 0 days removes it. Setting it again replaces the earlier value.
  void SetCookie(std::string_view name, std::string_view value, std::optional<int> days = {});

  HttpHeaders& headers() { return http_.headers; }

  HttpResponse Finish() &&;

 private:
  const bool https_;
  HttpResponse http_;
  HttpHeaders cookies_;
  Html body_;
};

}  // namespace kestrune
