// Site paths as a request or a form may name them. Whatever the path, its plain form stays inside
// the site, and mapping it never leads outside the site's folder, not even through a link.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/site_files.h"
#include "require.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// A small site with a folder in mixed case, a link that leads out and one that stays in.
const SiteFiles& Site() {
  static const SiteFiles* site = [] {
    const fs::path top = fs::temp_directory_path() / ("kestrune-fuzz-" + std::to_string(getpid()));
    fs::create_directories(top / "outside");
    fs::create_directories(top / "site" / "Upload" / "Pic");
    fs::create_symlink(top / "outside", top / "site" / "out");
    fs::create_symlink(top / "site" / "Upload", top / "site" / "in");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("kestrune-fuzz-" + std::to_string(getpid())),
                     ignored);
    });
    return new SiteFiles((top / "site").string());
  }();
  return *site;
}

bool IsPlain(std::string_view path) {
  if (path.empty()) return true;
  if (path.starts_with('/') || path.ends_with('/') || path.find("//") != std::string_view::npos ||
      path.find('\\') != std::string_view::npos) {
    return false;
  }
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    if (step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> plain = SiteFiles::Normalize(path);
  if (plain) {
    Require(IsPlain(*plain), "the plain form still has steps to resolve");
    Require(SiteFiles::Normalize(*plain) == plain, "the plain form changed when made plain again");
  }

  const SiteFiles& site = Site();
  const std::optional<std::string> mapped = site.MapPath(path);
  if (!mapped) return 0;
  Require(plain.has_value(), "a path mapped that climbs out of the site");
  Require(*mapped == site.root() || mapped->starts_with(site.root() + "/"),
          "a mapped path outside the root");
  std::error_code error;
  const fs::path real = fs::weakly_canonical(*mapped, error);
  const std::string root = fs::canonical(site.root()).string();
  Require(error || real == root || real.string().starts_with(root + "/"),
          "a mapped path that leads out of the site");
  return 0;
}
