// Thumbnails and watermarks for the editor's uploads. Both take a saved file's site path, and leave
// alone a file that the style does not cover or that is no picture.
#pragma once

#include <string>

#include "admin/site/upload_settings.h"
#include "core/request_context.h"

namespace kestrune {

// "photo.jpg" gives "photo_s.jpg".
std::string MakeThumbnailName(std::string name);

// Whether a small copy was saved beside the file.
bool MakeThumbnail(const RequestContext& ctx, const EditorStyle& style, const std::string& path);

// Stamps the file in place. After a failure it is as it was.
void ApplyWatermark(const RequestContext& ctx, const EditorStyle& style, const std::string& path);

}  // namespace kestrune
