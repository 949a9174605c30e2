/*
 * Lists and deletes what lies under uploadfile/. Open starts at the root and goes down one step at
 * a time through Subfolder, which picks from the names that ListNames found on disk. An
 * UploadFolder holds just its paths, so each call reads the disk afresh and may see other contents
 * than the one before.
 */
#include "admin/site/upload_tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/text.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ListNames(const fs::path& folder, fs::file_type type) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives an empty list instead of an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename();
    // symlink_status does not follow links, so a link has a type of its own and matches neither
    // folders nor files.
    if (!name.starts_with('.') && entry.symlink_status(error).type() == type) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

std::optional<DateTime> LocalTime(std::time_t moment) {
  std::tm t{};
  localtime_r(&moment, &t);
  // The C fields count years from 1900 and months from 0: 124 and 2 mean March 2024.
  return DateTime::From({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
}

}  // namespace

std::optional<UploadFolder> UploadFolder::Open(const SiteFiles& files, std::string_view dir) {
  const std::optional<std::string> root = files.MapPath("uploadfile");
  if (!root) return std::nullopt;
  std::optional<UploadFolder> folder = UploadFolder(*root, "");
  for (const std::string& step : Split(dir, "/")) {
    // A step is compared with listed names and not appended to the path, so ".." finds nothing.
    // After a failed step the rest are skipped.
    if (folder) folder = folder->Subfolder(step);
  }
  return folder;
}

std::optional<UploadFolder> UploadFolder::Subfolder(std::string_view name) const {
  std::optional<UploadFolder> found;
  for (const UploadFolder& folder : Subfolders()) {
    // The exact spelling wins. Otherwise the last match in sorted order is taken: with AD and Ad
    // on disk, "ad" gives Ad.
    if (folder.name() == name) return folder;
    if (EqualsIgnoreCase(folder.name(), name)) found = folder;
  }
  return found;
}

std::string UploadFolder::name() const { return AfterLast(dir_, '/'); }

std::string UploadFolder::site_path() const {
  return dir_.empty() ? "uploadfile/" : "uploadfile/" + dir_ + "/";
}

std::vector<UploadFolder> UploadFolder::Subfolders() const {
  std::vector<UploadFolder> folders;
  for (const std::string& child : ListNames(physical_path_, fs::file_type::directory)) {
    folders.push_back({physical_path_ + "/" + child, dir_.empty() ? child : dir_ + "/" + child});
  }
  return folders;
}

std::vector<StoredUpload> UploadFolder::Files() const {
  std::vector<StoredUpload> files;
  for (const std::string& file : ListNames(physical_path_, fs::file_type::regular)) {
    struct stat info {};
    // A file that vanished since the listing is left out.
    if (lstat((physical_path_ + "/" + file).c_str(), &info) != 0) continue;
    files.push_back({file, info.st_size, LocalTime(info.st_mtime)});
  }
  return files;
}

bool UploadFolder::Delete(const StoredUpload& file) const {
  std::error_code error;
  // False if the file was already gone as well as on an error.
  return fs::remove(physical_path_ + "/" + file.name, error);
}

bool UploadFolder::DeleteWithContents() const {
  std::error_code error;
  // On failure part of the contents may already be gone. A folder that no longer exists counts as
  // success.
  fs::remove_all(physical_path_, error);
  return !error;
}

}  // namespace kestrune
