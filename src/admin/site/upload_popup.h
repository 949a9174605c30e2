#pragma once

#include "core/request_context.h"

namespace kestrune {

// The small window in which a console form uploads one file. It stores the file in the folder of
// the form's kind and writes the path into the opener's field.
void UploadFilePopup(RequestContext& ctx);

}  // namespace kestrune
