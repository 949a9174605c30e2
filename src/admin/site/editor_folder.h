#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "admin/site/upload_settings.h"
#include "core/request_context.h"

namespace kestrune {

// Where one request of the editor's upload service stores its files. Nothing of the request takes
// part in it: the sub-folder is the one that the last editor form left in the session.
class EditorFolder {
 public:
  EditorFolder(RequestContext& ctx, const EditorStyle& style);

  // Stores a file under a new name with that extension. Nothing when it could not be written.
  std::optional<std::string> Store(std::string_view bytes, std::string_view extension) const;

  std::string PathOf(const std::string& name) const { return folder_ + name; }  // a site path
  std::string UrlOf(const std::string& name) const { return url_base_ + name; }

 private:
  void AddDateFolder(EditorStyle::DateFolder mode);
  std::string MakeEditorFileName(std::string_view extension) const;

  RequestContext& ctx_;
  std::string folder_;
  std::string url_base_;
};

// The path from the site's root of a path given from the running page. It cannot climb above the
// root.
std::string MakeRootRelativePath(const RequestContext& ctx, std::string_view path);

}  // namespace kestrune
