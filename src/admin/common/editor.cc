/*
 * Builds the markup that puts the rich-text editor into a form: a hidden field with the stored
 * HTML, and an iframe whose address carries that field's name.
 */
#include "admin/common/editor.h"

#include "admin/common/inputs.h"
#include "platform/url.h"

namespace kestrune {

Html EditorInput(RequestContext& ctx, const EditorOptions& options, std::string_view stored_html) {
  // One key serves every editor, so the last one rendered in a session decides the folder.
  ctx.session.Set(ctx.Key(kEditorFolderKey), std::string(options.upload_folder));
  std::string url = "Scrivelane/scrivelane.htm?id=" + UrlEncode(options.field);
  if (options.lists_uploads) url += "&savepathfilename=d_savepathfilename";
  return Markup(
      "{}<IFRAME ID='Scrivelane1' src='{}' frameborder='0' scrolling='no' width='550' height='{}'>"
      "</IFRAME>",
      HiddenInput(options.field, stored_html), url, options.height);
}

}  // namespace kestrune
