#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/site_files.h"

namespace kestrune {

struct StoredUpload {
  std::string name;
  std::int64_t size = 0;
  std::optional<DateTime> modified;
};

// A folder at or below uploadfile/. Links and hidden entries do not exist for it, so nothing that
// is reached through it lies outside the tree. Names ignore letter case; lists are sorted by name.
class UploadFolder {
 public:
  // The folder at a path such as "product/2024"; the empty path is the root. Nothing when there is
  // no such folder, which includes every path with an empty step, "." or "..".
  static std::optional<UploadFolder> Open(const SiteFiles& files, std::string_view dir);

  std::optional<UploadFolder> Subfolder(std::string_view name) const;

  const std::string& dir() const { return dir_; }  // as spelled on disk
  std::string name() const;
  std::string site_path() const;  // "uploadfile/product/"

  std::vector<UploadFolder> Subfolders() const;
  std::vector<StoredUpload> Files() const;

  // Whether the file was there and is gone.
  bool Delete(const StoredUpload& file) const;
  bool DeleteWithContents() const;

 private:
  UploadFolder(std::string physical_path, std::string dir)
      : physical_path_(std::move(physical_path)), dir_(std::move(dir)) {}

  std::string physical_path_;
  std::string dir_;
};

}  // namespace kestrune
