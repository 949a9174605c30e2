#pragma once

#include <string_view>

#include "host/http_message.h"
#include "platform/site_files.h"

namespace kestrune {

// Whether the site path names something that is never served: the settings, data/, a hidden file.
bool IsPrivatePath(std::string_view site_path);

// Answers a request for a public file of the site. A private file, or a database wherever it lies,
// gets the same 404 as a missing one.
HttpResponse ServeStaticFile(const SiteFiles& files, std::string_view site_path,
                             const HttpRequest& request);

}  // namespace kestrune
