#pragma once

#include "admin/site/editor_folder.h"

namespace kestrune {

// Copies the remote pictures of the posted HTML into the folder and hands the text back to the
// editor, pointing at the copies. An address that cannot be fetched or stored stays as it is.
void CaptureRemoteImages(RequestContext& ctx, const FileRule& rule, const EditorFolder& folder);

}  // namespace kestrune
