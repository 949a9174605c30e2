/*
 * Maps site paths to physical paths and creates, writes and deletes through them. Each operation
 * calls MapPath first, which normalizes the path as text and then walks it from the root one step
 * at a time, matching names on disk and checking links. The root is made canonical once, because
 * the link check compares canonical paths with it.
 */
#include "platform/site_files.h"

#include <filesystem>
#include <vector>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ListFolder(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

fs::path FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code error;
  // The exact spelling wins over one that differs in case. symlink_status doesn't follow links, so
  // a dangling link is found here and then refused by MapPath.
  if (fs::exists(fs::symlink_status(folder / name, error))) return folder / name;
  for (const fs::path& entry : ListFolder(folder)) {
    if (EqualsIgnoreCase(entry.filename().native(), name)) return entry;
  }
  return folder / name;
}

}  // namespace

SiteFiles::SiteFiles(const std::string& root) : root_(fs::canonical(root)) {}

std::optional<std::string> SiteFiles::Normalize(std::string_view site_path) {
  // System calls would end the path at the zero byte and so use another path than the one checked.
  if (site_path.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> steps;
  for (std::string& step : Split(ReplaceAll(site_path, "\\", "/"), "/")) {
    if (step == "..") {
      if (steps.empty()) return std::nullopt;
      steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(std::move(step));
    }
  }
  return Join(steps, "/");
}

std::optional<std::string> SiteFiles::MapPath(std::string_view site_path) const {
  constexpr std::size_t kLongestPath = 4096;
  const std::optional<std::string> plain = Normalize(site_path);
  if (!plain || plain->size() > kLongestPath) return std::nullopt;
  fs::path path = root_;
  for (const std::string& step : Split(*plain, "/")) {
    path = FindEntry(path, step);
    std::error_code error;
    // The added slash keeps "/srv/shop2" from passing for "/srv/shop". A link that cannot be
    // resolved gives an empty path and is refused.
    if (fs::is_symlink(path, error) &&
        !fs::canonical(path, error).native().starts_with(root_ + "/")) {
      return std::nullopt;
    }
  }
  return path;
}

bool SiteFiles::MakeSiteFolderPath(std::string_view site_folder) const {
  const std::optional<std::string> path = MapPath(site_folder);
  if (!path) return false;
  std::error_code error;
  fs::create_directories(*path, error);
  // create_directories also returns false for a folder that already exists, so its result can't
  // tell success.
  return fs::is_directory(*path, error);
}

bool SiteFiles::WriteTextFile(std::string_view site_path, std::string_view text) const {
  const std::optional<std::string> path = MapPath(site_path);
  // Normalize drops the last step for the "..", so "a/b.txt/.." names the folder "a".
  return path && MakeSiteFolderPath(std::string(site_path) + "/..") &&
         ReplaceFile(*path, ToGbk(text));
}

bool SiteFiles::DeleteSiteFile(std::string_view site_path) const {
  const std::optional<std::string> path = MapPath(site_path);
  std::error_code error;
  return path && fs::is_regular_file(*path, error) && fs::remove(*path, error);
}

}  // namespace kestrune
