/*
 * Gives a page its request. The constructor decodes the query string and, for a form post, the
 * body, so malformed fields raise BadRequest while the Request is being built. Cookies, server
 * variables and the checks for foreign requests are worked out from the headers on each call.
 * Fields and cookies are percent-decoded first and converted from code page 936 afterwards.
 */
#include "host/request.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>

#include "host/settings.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

// Lookups are linear, so an endless list of fields would be a cheap way to burn time.
constexpr std::ptrdiff_t kMostFields = 10000;

thread_local FieldNameRecorder* recorder = nullptr;

// Checks the bytes after decoding, because one character may arrive as two escapes, such as
// %C4%E3.
std::string DecodeField(std::string_view encoded) {
  const std::string bytes = FormDecode(encoded);
  if (!IsValidGbk(bytes)) throw BadRequest("a field is not code page 936 text");
  return FromGbk(bytes);
}

// Splits at the first equals sign only: "a=b=c" gives "a" and "b=c", while "a" alone gets an empty
// value. Both views point into the argument, which must outlive them.
std::pair<std::string_view, std::string_view> SplitAtEquals(std::string_view pair) {
  const std::size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return {pair, ""};
  return {pair.substr(0, equals), pair.substr(equals + 1)};
}

std::string OperatingSystem() {
  utsname system{};
  uname(&system);
  return std::string(system.sysname) + " " + system.release;
}

}  // namespace

FieldList FieldList::Parse(std::string_view encoded) {
  // Counts separators before anything is split or decoded. 9999 of them, which make 10000 fields,
  // still pass.
  if (std::ranges::count(encoded, '&') >= kMostFields) throw BadRequest("too many fields");
  FieldList list;
  for (const std::string& pair : Split(encoded, "&")) {
    const auto [name, value] = SplitAtEquals(pair);
    // A piece without a name, such as "=5", is skipped.
    if (!name.empty()) list.Add(DecodeField(name), DecodeField(value));
  }
  return list;
}

void FieldList::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

FieldNameRecorder::FieldNameRecorder() { recorder = this; }

FieldNameRecorder::~FieldNameRecorder() { recorder = nullptr; }

void FieldNameRecorder::Note(std::string_view name) {
  if (recorder) recorder->names_.insert(ToLower(name));
}

bool FieldList::Has(std::string_view name) const {
  FieldNameRecorder::Note(name);
  return std::ranges::any_of(fields_,
                             [&](auto& field) { return EqualsIgnoreCase(field.first, name); });
}

std::string FieldList::Get(std::string_view name) const { return Join(All(name), ", "); }

std::vector<std::string> FieldList::All(std::string_view name) const {
  FieldNameRecorder::Note(name);
  std::vector<std::string> values;
  for (const auto& [field, value] : fields_) {
    if (EqualsIgnoreCase(field, name)) values.push_back(value);
  }
  return values;
}

Request::Request(const HttpRequest& http, std::string script_name, const PublicAddress& address)
    : http_(http),
      script_name_(std::move(script_name)),
      address_(address),
      query_(FieldList::Parse(http.query())) {
  // A prefix match, since a charset may follow the type. For other types form_ stays empty and the
  // body is reachable only through http().
  if (StartsWithIgnoreCase(http.headers.Get("Content-Type"), "application/x-www-form-urlencoded")) {
    form_ = FieldList::Parse(http.body);
  }
}

std::string Request::Cookie(std::string_view name) const {
  // Response::SetCookie writes names encoded, so the wanted name is encoded for the comparison.
  // The first match wins.
  const std::string wanted = UrlEncode(name);
  for (const std::string& cookie : Split(http_.headers.Get("Cookie"), ";")) {
    const auto [key, value] = SplitAtEquals(cookie);
    if (Trim(key) == wanted) return FromGbk(FormDecode(value));
  }
  return {};
}

std::string Request::ServerVariable(std::string_view name) const {
  const std::string key = ToUpper(name);
  if (key == "SCRIPT_NAME") return script_name_;
  // HTTP_HOST comes from the public address and must be handled before the HTTP_ prefix below,
  // which would return what the client sent.
  if (key == "SERVER_NAME" || key == "HTTP_HOST") return address_.name;
  if (key == "SERVER_PORT") return std::to_string(address_.port);
  if (key == "SERVER_PROTOCOL") return address_.https ? "HTTPS/1.1" : "HTTP/1.1";
  if (key == "SERVER_SOFTWARE") return "Kestrune";
  if (key == "REQUEST_METHOD") return http_.method;
  if (key == "REMOTE_ADDR") return http_.remote_address;
  if (key == "LOCAL_ADDR") return http_.local_address;
  if (key == "NUMBER_OF_PROCESSORS") return std::to_string(sysconf(_SC_NPROCESSORS_ONLN));
  if (key == "OS") return OperatingSystem();
  if (!key.starts_with("HTTP_")) return {};
  return FromGbk(http_.headers.Get(ReplaceAll(key.substr(5), "_", "-")));
}

std::string Request::ClientAddress() const {
  const std::string forwarded = ServerVariable("HTTP_X_FORWARDED_FOR");
  return forwarded.empty() ? http_.remote_address : forwarded;
}

bool Request::IsUnbidden() const {
  static constexpr std::string_view kEmbedded[] = {"image", "style",    "script", "font",
                                                   "audio", "video",    "track",  "object",
                                                   "embed", "manifest", "worker", "xslt"};
  const std::string_view destination = http_.headers.Get("Sec-Fetch-Dest");
  // Without Sec-Fetch-Dest nothing in the list matches, which leaves the decision to IsForeign.
  return IsForeign() || std::ranges::find(kEmbedded, destination) != std::end(kEmbedded);
}

// Sec-Fetch-Site decides alone when present: "same-site", such as a sibling subdomain, counts as
// foreign, while "none" means the visitor typed the address or used a bookmark. Otherwise Origin
// is compared, or Referer when there is no Origin. A request with none of the three counts as not
// foreign.
bool Request::IsForeign() const {
  if (const std::string_view site = http_.headers.Get("Sec-Fetch-Site"); !site.empty()) {
    return site != "same-origin" && site != "none";
  }
  std::string_view source = http_.headers.Get("Origin");
  if (source.empty()) source = http_.headers.Get("Referer");
  if (source.empty()) return false;
  const std::vector<std::string> pieces = Split(source, "/");  // "http:", "", authority, ...
  // An Origin of "null" has a single piece and names no host, so it counts as foreign.
  if (pieces.size() < 3) return true;
  // The Host header serves here: a foreign page cannot make the visitor's browser forge it.
  return !EqualsIgnoreCase(pieces[2], address_.authority()) &&
         !EqualsIgnoreCase(pieces[2], http_.headers.Get("Host"));
}

}  // namespace kestrune
