#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The folder that holds one shop, addressed by site paths.
//
// A site path starts at the site's root, with or without a leading slash. It takes both slashes,
// ignores letter case, and cannot leave the site, by ".." or by a link. Operations return whether
// they succeeded and never throw. Safe to share between threads.
class SiteFiles {
 public:
  // Throws when `root` does not exist.
  explicit SiteFiles(const std::string& root);

  const std::string& root() const { return root_; }

  // The site path in its plain form, "a/b/c"; nothing when it climbs out of the site.
  static std::optional<std::string> Normalize(std::string_view site_path);

  // The physical path: in the letter case on disk as far as it exists, as given beyond that.
  std::optional<std::string> MapPath(std::string_view site_path) const;

  // Creates every missing folder along the path.
  [[nodiscard]] bool MakeSiteFolderPath(std::string_view site_folder) const;

  // Replaces the file whole with the text in code page 936, creating missing folders.
  [[nodiscard]] bool WriteTextFile(std::string_view site_path, std::string_view text) const;

  bool DeleteSiteFile(std::string_view site_path) const;

 private:
  std::string root_;
};

}  // namespace kestrune
