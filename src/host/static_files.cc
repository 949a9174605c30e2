/*
 * Answers a request for a file of the site with its bytes, a 304 or an error page. ServeStaticFile
 * resolves the site path to the real file and judges that real path from then on: IsPrivatePath
 * and IsDatabaseFile may refuse it, MediaType and MayRunAsPage shape the headers. The
 * Last-Modified and ETag headers go into the response before IsUnchanged runs, because it compares
 * the request with them.
 */
#include "host/static_files.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <ctime>

#include "host/settings.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMediaTypes[] = {
    {"avi", "video/x-msvideo"}, {"bmp", "image/bmp"},
    {"css", "text/css"},        {"gif", "image/gif"},
    {"htm", "text/html"},       {"html", "text/html"},
    {"ico", "image/x-icon"},    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},      {"js", "text/javascript"},
    {"mid", "audio/midi"},      {"mov", "video/quicktime"},
    {"mp3", "audio/mpeg"},      {"mp4", "video/mp4"},
    {"mpeg", "video/mpeg"},     {"mpg", "video/mpeg"},
    {"pdf", "application/pdf"}, {"png", "image/png"},
    {"svg", "image/svg+xml"},   {"swf", "application/x-shockwave-flash"},
    {"txt", "text/plain"},      {"wav", "audio/wav"},
    {"webp", "image/webp"},     {"woff2", "font/woff2"},
    {"xml", "application/xml"}, {"zip", "application/zip"},
};

// Only files that came with the program or a template scheme may act as pages of the shop.
bool MayRunAsPage(std::string_view path) {
  // The upload folder is matched at any depth, so template/a/uploadfile/x.htm is refused although
  // its prefix fits. The path must be in lower case and without a leading slash.
  return !Contains(path, "uploadfile/") &&
         (path.starts_with("admin/") || path.starts_with("scrivelane/") ||
          path.starts_with("template/"));
}

// Scripts that the console generates are the one kind of text file in code page 936.
bool IsGeneratedScript(std::string_view path) { return path.starts_with("js/"); }

std::string MediaType(std::string_view path) {
  const std::string extension = AfterLast(path, '.');
  for (const auto& [known, type] : kMediaTypes) {
    if (known != extension) continue;
    // Such a script ends up as application/octet-stream, which browsers refuse to run as a script
    // under nosniff.
    if (type == "text/javascript" && !MayRunAsPage(path) && !IsGeneratedScript(path)) break;
    if (!type.starts_with("text/")) return std::string(type);
    return fmt::format("{}; charset={}", type, IsGeneratedScript(path) ? "gb2312" : "utf-8");
  }
  return "application/octet-stream";
}

std::string HttpDate(std::time_t moment) {
  std::tm fields{};
  char text[40];
  return {text,
          std::strftime(text, sizeof text, "%a, %d %b %Y %T GMT", gmtime_r(&moment, &fields))};
}

bool IsUnchanged(const HttpRequest& request, const HttpHeaders& current) {
  const std::string_view tags = request.headers.Get("If-None-Match");
  // If-None-Match decides alone when present. The dates are compared as text, so even a later
  // If-Modified-Since counts as changed.
  if (!tags.empty()) return Contains(tags, current.Get("ETag"));
  return request.headers.Get("If-Modified-Since") == current.Get("Last-Modified");
}

}  // namespace

bool IsPrivatePath(std::string_view site_path) {
  // A path that Normalize rejects becomes "/./" and so counts as private. The added slashes let
  // "data" itself match "/data/" while "database.txt" does not.
  const std::string path = "/" + ToLower(SiteFiles::Normalize(site_path).value_or(".")) + "/";
  // The prefix also covers the copies that editors leave: kestrune.toml~, kestrune.toml.bak.
  return path.starts_with("/data/") || path.starts_with(std::string("/") + kSettingsFileName) ||
         Contains(path, "/.");
}

HttpResponse ServeStaticFile(const SiteFiles& files, std::string_view site_path,
                             const HttpRequest& request) {
  const std::optional<std::string> mapped = files.MapPath(site_path);
  char real[PATH_MAX];
  struct stat info {};
  if (!mapped || !realpath(mapped->c_str(), real) || stat(real, &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return ErrorPage(404);
  }
  // Judged by where the file really is, in case a link inside the site leads there.
  const std::string path = ToLower(real + files.root().size() + 1);
  if (IsPrivatePath(path) || IsDatabaseFile(real)) return ErrorPage(404);
  // Comes after the privacy check, so a POST to a private file gets 404 and does not reveal that
  // the file exists.
  if (request.method == "POST") return ErrorPage(405);

  HttpResponse response;
  response.headers.Add("Content-Type", MediaType(path));
  response.headers.Add("X-Content-Type-Options", "nosniff");
  // The sandbox stops scripts in an uploaded HTML or SVG file from running with the shop's origin.
  if (!MayRunAsPage(path)) response.headers.Add("Content-Security-Policy", "sandbox");
  response.headers.Add("Cache-Control", "no-cache");
  response.headers.Add("Last-Modified", HttpDate(info.st_mtim.tv_sec));
  // The nanoseconds tell apart two saves within one second, which Last-Modified cannot. The parts
  // are hexadecimal: 1000 bytes read 3e8.
  response.headers.Add("ETag", fmt::format("\"{:x}-{:x}-{:x}\"", info.st_size, info.st_mtim.tv_sec,
                                           info.st_mtim.tv_nsec));
  if (IsUnchanged(request, response.headers)) {
    response.status = 304;
    return response;
  }
  std::optional<std::string> bytes = ReadFile(real);
  // The file can disappear between stat and this read.
  if (!bytes) return ErrorPage(404);
  response.body = std::move(*bytes);
  return response;
}

}  // namespace kestrune
