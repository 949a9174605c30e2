#pragma once

#include <string_view>

#include "core/request_context.h"

namespace kestrune {

struct EditorOptions {
  std::string_view field;          // the hidden field that holds the HTML: "d_content"
  std::string_view upload_folder;  // below uploadfile/: "product", or empty for that folder itself
  int height = 350;
  bool lists_uploads = false;  // whether saved files are added to the form's d_savepathfilename
};

// The hidden field with the stored HTML, and the frame `Scrivelane1` of the rich-text editor that
// keeps it filled. It also makes `upload_folder` the session's folder for the editor's uploads.
//
// A page script reads the text with document.getElementById('Scrivelane1').contentWindow.getHTML().
Html EditorInput(RequestContext& ctx, const EditorOptions& options, std::string_view stored_html);

}  // namespace kestrune
