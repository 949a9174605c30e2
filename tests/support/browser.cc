/*
 * Turns addresses and forms into requests, hands them to the host in process and turns the
 * responses into answers. A request passes through Prepare, which adds the page, the standing
 * headers and the cookies, then through the host, then through Receive, which stores new cookies
 * and decodes the body. Cookies stay in their encoded form in between, and the mutex guards them
 * alone.
 */
#include "support/browser.h"

#include "host/web_host.h"
#include "platform/code_page.h"
#include "platform/text.h"

namespace kestrune {
namespace {

// The single-quoted script string that follows `opening`, unescaped.
std::string ScriptString(const std::string& text, std::string_view opening) {
  std::string content;
  const std::size_t start = text.find(opening);
  if (start == std::string::npos) return content;
  // A string without its closing quote makes at() throw, so a broken script fails the test. For
  // \x3c, i moves to the x and then to the c, and the loop steps past it.
  for (std::size_t i = start + opening.size(); text.at(i) != '\''; ++i) {
    if (text[i] != '\\') {
      content += text[i];
    } else if (text.compare(++i, 3, "x3c") == 0) {
      content += '<';
      i += 2;
    } else {
      content += text[i] == 'n' ? '\n' : text[i] == 'r' ? '\r' : text[i];
    }
  }
  return content;
}

}  // namespace

std::string Answer::alert() const {
  const std::string message = ScriptString(text, "<script language=javascript>alert('");
  return message.substr(0, message.find("\n\n系统将自动"));
}

std::string Answer::redirect() const {
  if (status == 302) return std::string(headers.Get("Location"));
  return ScriptString(text, "<script language=javascript>location.href='");
}

// A mutex cannot be copied, so the copy gets its own. It starts with the same cookies and then
// goes its own way on the same host.
Browser::Browser(const Browser& other)
    : headers(other.headers), host_(other.host_), page_(other.page_), cookies_(other.cookies_) {}

Answer Browser::Get(std::string_view address) { return Receive(host_.Handle(Prepare(address))); }

Answer Browser::Post(std::string_view address, const UrlParameters& form) {
  return PostBody(address, "application/x-www-form-urlencoded", EncodeQuery(form));
}

Answer Browser::PostBody(std::string_view address, std::string_view content_type,
                         std::string body) {
  HttpRequest request = Prepare(address);
  request.method = "POST";
  request.headers.Add("Content-Type", content_type);
  request.body = std::move(body);
  return Receive(host_.Handle(request));
}

std::string Browser::Cookie(const std::string& name) const {
  const std::lock_guard lock(mutex_);
  const auto found = cookies_.find(name);
  return found == cookies_.end() ? "" : FromGbk(FormDecode(found->second));
}

void Browser::SetCookie(const std::string& name, std::string_view value) {
  const std::lock_guard lock(mutex_);
  cookies_[name] = UrlEncode(value);
}

HttpRequest Browser::Prepare(std::string_view address) const {
  HttpRequest request;
  // With the page index.asp, "?t=list" becomes "/index.asp?t=list", while "help.asp" only gains a
  // slash.
  request.target = address.starts_with('/') ? "" : address.starts_with('?') ? "/" + page_ : "/";
  request.target += ToGbk(address);
  request.headers = headers;
  // The lock ends with this function, before the host runs, so threads that share a browser can
  // have requests under way together.
  const std::lock_guard lock(mutex_);
  std::vector<std::string> pairs;
  for (const auto& [name, value] : cookies_) pairs.push_back(name + "=" + value);
  if (!pairs.empty()) request.headers.Add("Cookie", Join(pairs, "; "));
  return request;
}

Answer Browser::Receive(HttpResponse response) {
  for (const auto& [name, value] : response.headers) {
    if (name != "Set-Cookie") continue;
    const std::vector<std::string> pair = Split(value.substr(0, value.find(';')), "=");
    const std::lock_guard lock(mutex_);
    cookies_[pair.at(0)] = pair.at(1);
    // A cookie that expires at once is a deletion, and must not be sent again.
    if (Contains(value, "Max-Age=0")) cookies_.erase(pair[0]);
  }
  const bool gbk = Contains(response.headers.Get("Content-Type"), "gb2312");
  return {response.status, response.headers, gbk ? FromGbk(response.body) : response.body};
}

}  // namespace kestrune
