#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/site_files.h"

namespace kestrune {

struct CleanedKind {
  std::string_view label;
  std::int64_t deleted = 0;
  std::vector<std::string> undeleted = {};  // site paths of the unused files that stayed
};

// Deletes the files in and below the six kind folders whose path occurs in no stored address and
// no stored HTML. In doubt a file stays. Returns how many really went, per kind, and which of
// the unused ones could not be deleted.
std::vector<CleanedKind> DeleteUnusedUploads(Database& db, const SiteFiles& files);

}  // namespace kestrune
