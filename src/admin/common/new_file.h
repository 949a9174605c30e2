#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/site_files.h"

namespace kestrune {

// Stores the bytes in the site folder, which is created when missing, and returns the file's name.
// It never replaces a file: `draw_name` is asked again until it gives a free name. Nothing when the
// file could not be written.
std::optional<std::string> StoreUnderNewName(const SiteFiles& files, const std::string& folder,
                                             std::string_view bytes,
                                             const std::function<std::string()>& draw_name);

}  // namespace kestrune
