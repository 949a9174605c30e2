#include "admin/collector/remote_images.h"

#include <algorithm>
#include <map>
#include <vector>

#include "admin/collector/remote_pages.h"
#include "admin/common/new_file.h"
#include "core/formats.h"
#include "platform/http_client.h"
#include "platform/random.h"
#include "platform/regex.h"
#include "platform/site_files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

constexpr std::size_t kMostImageBytes = 5120000;

struct RemoteImage {
  std::string written;   // as the tag has it
  std::string resolved;  // absolute
};

std::vector<RemoteImage> FindRemoteImages(std::string_view content, std::string_view page_url) {
  static const Regex kTag("<(img|embed)[^>]+?>");
  std::vector<RemoteImage> images;
  for (const RegexMatch& tag : kTag.FindAll(content)) {
    std::string written = FindImageAddress(tag.value);
    if (written.empty()) continue;
    std::string resolved = ResolveLinkUrl(page_url, ReplaceAll(written, "&amp;", "&"));
    if (resolved.empty()) continue;
    const bool known = std::ranges::any_of(images, [&](const RemoteImage& image) {
      return EqualsIgnoreCase(image.resolved, resolved);
    });
    if (!known) images.push_back({std::move(written), std::move(resolved)});
  }
  return images;
}

std::string MakeCollectFileName(const RequestContext& ctx, std::string_view extension) {
  return FormatDateByCode(ctx.now(), DateStyle::kCompactDateTime) +
         std::to_string(100 + ctx.random().Below(900)) + "." + std::string(extension);
}

// The saved file's site path, or nothing.
std::optional<std::string> DownloadRemoteFile(RequestContext& ctx, const std::string& folder,
                                              const std::string& url,
                                              std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
  if (left < std::chrono::seconds(1)) return std::nullopt;
  const FetchResult answer = ctx.http().Fetch(
      {.url = url, .timeout = std::min(left, kFetchTimeout), .max_bytes = kMostImageBytes});
  if (!answer.ok()) return std::nullopt;
  const std::string extension = AfterLast(url, '.');
  const std::optional<std::string> name = StoreUnderNewName(
      ctx.files(), folder, answer.body, [&] { return MakeCollectFileName(ctx, extension); });
  if (!name) return std::nullopt;
  return folder + "/" + *name;
}

std::string EscapeForPattern(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (Contains("\\^$.|?*+()[]{}/", std::string_view(&c, 1))) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Replaces whole addresses only, in one pass, so that 1.jpg is never found inside 11.jpg or
// a/1.jpg, and a copy's path is never searched again.
std::string PointAtCopies(std::string_view content,
                          const std::map<std::string, std::string>& copies) {
  if (copies.empty()) return std::string(content);
  std::vector<std::string> addresses;
  addresses.reserve(copies.size());
  for (const auto& [address, path] : copies) addresses.push_back(address);
  std::ranges::sort(addresses, std::ranges::greater{}, &std::string::size);
  // One group per address: the group that matched names the copy, also where the pattern's
  // caseless match reaches letters that ToLower leaves alone.
  std::vector<std::string> alternatives;
  alternatives.reserve(addresses.size());
  for (const std::string& address : addresses) {
    alternatives.push_back("(" + EscapeForPattern(address) + ")");
  }
  const Regex pattern(R"((?<![\w./%~:-])(?:)" + Join(alternatives, "|") + R"()(?![\w./%~-]))");
  return pattern.ReplaceEach(content, [&](const RegexMatch& match) {
    for (std::size_t i = 0; i < match.groups.size() && i < addresses.size(); ++i) {
      if (!match.groups[i].empty()) return copies.at(addresses[i]);
    }
    return std::string(match.value);
  });
}

}  // namespace

std::string CollectedImageFolder(const RequestContext& ctx) {
  return "uploadfile/article/" + FormatDateByCode(ctx.now(), DateStyle::kCompactMonth);
}

std::string FindImageAddress(std::string_view tag) {
  static const Regex kAddress(R"([^=\n"']+?\.(gif|jpg|jpeg|swf))");
  const std::vector<RegexMatch> matches = kAddress.FindAll(tag);
  return matches.empty() ? std::string() : Trim(matches.back().value);
}

std::string SaveRemoteImages(RequestContext& ctx, std::string_view content,
                             std::string_view page_url, std::string& saved_files,
                             std::chrono::steady_clock::time_point deadline) {
  const std::string folder = CollectedImageFolder(ctx);
  (void)ctx.files().MakeSiteFolderPath(folder);  // a failure shows when a copy is stored

  std::map<std::string, std::string> copies;  // by the lower-case address as written
  for (const RemoteImage& image : FindRemoteImages(content, page_url)) {
    const std::optional<std::string> path =
        DownloadRemoteFile(ctx, folder, image.resolved, deadline);
    if (!path) continue;
    saved_files = *path + "|" + saved_files;
    copies.try_emplace(ToLower(image.written), *path);
    if (Contains(image.written, " ")) {
      copies.try_emplace(ToLower(ReplaceAll(image.written, " ", "%20")), *path);
    }
  }
  return PointAtCopies(content, copies);
}

}  // namespace kestrune
