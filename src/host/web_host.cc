#include "host/web_host.h"

#include <fmt/core.h>

#include "host/request.h"
#include "host/response.h"
#include "host/session.h"
#include "host/static_files.h"
#include "platform/code_page.h"
#include "platform/text.h"
#include "platform/url.h"

namespace kestrune {
namespace {

constexpr char kDefaultPage[] = "index.asp";

// Browsers send paths in UTF-8 whatever the page's character set; older links carry code page 936.
std::string DecodePath(std::string_view encoded) {
  std::string bytes = PercentDecode(encoded);
  for (std::size_t offset = 0; offset < bytes.size();) {
    if (NextCharacter(bytes, offset) == kReplacementCharacter) return FromGbk(bytes);
  }
  return bytes;
}

}  // namespace

WebHost::WebHost(const std::string& site_folder, Settings settings, Services services,
                 PageRunner runner)
    : settings_(std::move(settings)),
      files_(site_folder),
      http_(LimitFetchTime(services.http, std::chrono::seconds(settings_.fetch_seconds))),
      server_{settings_,
              files_,
              databases_,
              {services.clock, services.random, services.mailer, *http_}},
      sessions_(services.clock, services.random, settings_.session_minutes,
                settings_.most_sessions),
      runner_(std::move(runner)) {}

HttpResponse WebHost::Handle(const HttpRequest& http) {
  try {
    return Route(http);
  } catch (const BadRequest&) {
    return ErrorPage(400);
  } catch (const std::exception& error) {
    // The query stays out of the log: it may hold a password or a signature.
    fmt::print(stderr, "kestrune: {} {} failed: {}\n", http.method, http.path(),
               RemoveCharacters(error.what(), "\r\n"));
    return ErrorPage(500);
  } catch (...) {
    // Whatever a page lets escape ends that request alone, never the server.
    fmt::print(stderr, "kestrune: {} {} failed\n", http.method, http.path());
    return ErrorPage(500);
  }
}

HttpResponse WebHost::Route(const HttpRequest& http) {
  if (http.method != "GET" && http.method != "HEAD" && http.method != "POST") return ErrorPage(405);
  std::string path = DecodePath(http.path());
  if (path.ends_with('/')) path += kDefaultPage;
  const std::optional<std::string> site_path = SiteFiles::Normalize(path);
  if (!path.starts_with('/') || !site_path) throw BadRequest("the path leaves the site");
  if (const HostPage* page = FindPage(*site_path)) return Run(*page, http, runner_);
  return ServeStaticFile(files_, *site_path, http);
}

HttpResponse WebHost::Run(const HostPage& page, const HttpRequest& http, const PageRunner& work) {
  const Request request(http, "/" + page.path, settings_.public_address);
  Response response(settings_.public_address.https);
  Session session(sessions_, request, response);
  // Many changes work by a plain link, so a foreign page must not act in the visitor's name.
  if ((request.query().Has("action") || request.form().Has("action")) && request.IsUnbidden()) {
    session.Detach();
  }
  try {
    work(page, {application_, server_, session, request, response});
  } catch (const ResponseEnded&) {
    // The page has said all it had to say.
  }
  return std::move(response).Finish();
}

const HostPage* WebHost::FindPage(std::string_view site_path) const {
  for (const HostPage& page : settings_.pages) {
    if (EqualsIgnoreCase(page.path, site_path)) return &page;
  }
  return nullptr;
}

}  // namespace kestrune
