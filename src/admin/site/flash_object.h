#pragma once

#include <cstdint>
#include <string_view>

#include "admin/site/upload_settings.h"
#include "platform/html.h"

namespace kestrune {

// The markup that plays the movie at `url` in a browser with the Flash plug-in.
Html FlashObject(const UploadSettings& settings, std::string_view url, std::int64_t width,
                 std::int64_t height);

}  // namespace kestrune
