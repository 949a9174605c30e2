#pragma once

#include "core/request_context.h"

namespace kestrune {

// The rich-text editor's upload service: its form, the saving of one file, and the copying of a
// text's remote pictures. Its answers are scripts that call the editor's pages in Scrivelane/.
// Without a logged-in administrator it answers nothing. It uses no database.
void ServeEditorUpload(RequestContext& ctx);

}  // namespace kestrune
