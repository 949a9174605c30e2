/*
 * Collects a page's markup, headers and cookies until Finish converts the markup and moves the
 * message out, which leaves the Response spent.
 */
#include "host/response.h"

#include "platform/code_page.h"
#include "platform/url.h"

namespace kestrune {

Response::Response(bool https) : https_(https) {
  http_.headers.Add("Content-Type", "text/html; charset=gb2312");
  http_.headers.Add("Cache-Control", "private, no-cache");
  http_.headers.Add("X-Content-Type-Options", "nosniff");
}

void Response::Redirect(std::string_view url) {
  std::string location;
  for (const char c : ToGbk(url)) {
    // Bytes outside printable ASCII, spaces and line breaks are escaped, so the value stays on one
    // header line. A percent sign is kept, so existing escapes are not encoded twice.
    location += c > ' ' && c <= '~' ? std::string(1, c) : PercentEncode({&c, 1});
  }
  http_.status = 302;
  http_.headers.Set("Location", location);
}

void Response::SetCookie(std::string_view name, std::string_view value, std::optional<int> days) {
  std::string cookie = UrlEncode(value) + "; Path=/; HttpOnly; SameSite=Lax";
  // The LL keeps the product from overflowing an int, as 30000 days would.
  if (days) cookie += "; Max-Age=" + std::to_string(*days * 86400LL);
  if (https_) cookie += "; Secure";
  cookies_.Set(UrlEncode(name), cookie);
}

HttpResponse Response::Finish() && {
  for (const auto& [name, cookie] : cookies_) http_.headers.Add("Set-Cookie", name + "=" + cookie);
  // A redirect goes out without the page's markup.
  if (http_.status != 302) http_.body = ToGbk(body_.markup());
  return std::move(http_);
}

}  // namespace kestrune
