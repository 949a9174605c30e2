/*
 * Works out where the editor's uploads are stored and under which address pages refer to them. The
 * constructor derives the folder from the session and the address base from the style, then
 * extends both by the same date folder, so that PathOf and UrlOf lead to the same file.
 */
#include "admin/site/editor_folder.h"

#include <fmt/core.h>

#include "admin/common/new_file.h"
#include "core/formats.h"
#include "platform/random.h"

namespace kestrune {
namespace {

std::string MakeAbsoluteUrl(const RequestContext& ctx, const std::string& path) {
  // The host comes from the settings, not from the request.
  const PublicAddress& address = ctx.server.settings.public_address;
  return (address.https ? "https://" : "http://") + address.authority() + path;
}

}  // namespace

EditorFolder::EditorFolder(RequestContext& ctx, const EditorStyle& style)
    : ctx_(ctx),
      folder_(MakeRootRelativePath(ctx, "../../uploadfile/" + ctx.SessionValue(kEditorFolderKey))) {
  // File and date names are appended without a separator, so the slash must be there. A fixed
  // url_base gets none added and has to bring its own.
  if (!folder_.ends_with('/')) folder_ += '/';
  switch (style.url_mode) {
    case EditorStyle::UrlMode::kFixedBase:
      url_base_ = style.url_base;
      break;
    case EditorStyle::UrlMode::kRootRelative:
      url_base_ = folder_;
      break;
    case EditorStyle::UrlMode::kAbsolute:
      url_base_ = MakeAbsoluteUrl(ctx, folder_);
      break;
  }
  // Must follow the switch, since it extends url_base_ as well as folder_.
  AddDateFolder(style.date_folder);
}

std::optional<std::string> EditorFolder::Store(std::string_view bytes,
                                               std::string_view extension) const {
  return StoreUnderNewName(ctx_.files(), folder_, bytes,
                           [&] { return MakeEditorFileName(extension); });
}

void EditorFolder::AddDateFolder(EditorStyle::DateFolder mode) {
  // Indexed by the value of DateFolder, so the order must match that enumeration.
  constexpr std::string_view kPatterns[] = {"", "yyyy/", "yyyymm/", "yyyymmdd/"};
  const std::string name = FormatDateByPattern(ctx_.now(), kPatterns[static_cast<int>(mode)]);
  folder_ += name;
  url_base_ += name;
}

std::string EditorFolder::MakeEditorFileName(std::string_view extension) const {
  const auto [year, month, day, hour, minute, second] = ctx_.now().fields();
  // The parts are joined without padding: 9:05:07 contributes 957. The random part has three
  // digits, 100 to 999.
  return fmt::format("{}{}{}{}{}{}{}.{}", year, month, day, hour, minute, second,
                     100 + ctx_.random().Below(900), extension);
}

std::string MakeRootRelativePath(const RequestContext& ctx, std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  std::string base = ctx.request.ServerVariable("SCRIPT_NAME");
  // The first round drops the script's own name, and every leading "../" drops one folder more.
  // From "/ed/sub/up.asp", "../../files/a" passes through "/ed/sub" and "/ed" to an empty base and
  // gives "/files/a". A further "../" finds no slash left to cut and changes nothing.
  for (;; path.remove_prefix(3)) {
    if (const std::size_t slash = base.rfind('/'); slash != std::string::npos) base.erase(slash);
    if (!path.starts_with("../")) return base + "/" + std::string(path);
  }
}

}  // namespace kestrune
