#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/request_context.h"

namespace kestrune {

// The site folder of the pictures collected this month, "uploadfile/article/yyyymm".
std::string CollectedImageFolder(const RequestContext& ctx);

// Copies the distinct pictures and flash files of the content's img and embed tags into the
// month's folder, each under a new name, and points every whole occurrence of their addresses at
// the copies. A picture that does not arrive with a 2xx answer, in time or within the size limit
// stays remote. Each copy's site path and a "|" are put in front of `saved_files`. Downloads stop
// at `deadline`. Throws RegexError.
std::string SaveRemoteImages(RequestContext& ctx, std::string_view content,
                             std::string_view page_url, std::string& saved_files,
                             std::chrono::steady_clock::time_point deadline);

// The picture's address in the tag, or empty.
std::string FindImageAddress(std::string_view tag);

}  // namespace kestrune
