/*
 * Makes small copies of uploaded pictures and stamps a text or picture on them. Both public
 * operations first check the style and the file's extension, then decode the file, and write only
 * when there is a result. Site paths are mapped to disk paths just before reading or writing.
 */
#include "admin/site/editor_pictures.h"

#include <algorithm>
#include <cmath>

#include "admin/site/editor_folder.h"
#include "platform/files.h"
#include "platform/site_files.h"
#include "platform/text.h"

namespace kestrune {
namespace {

bool IsThumbnailImage(const EditorStyle& style, const std::string& path) {
  return IsListedExtension(style.processed_extensions, AfterLast(path, '.'));
}

std::optional<Image> OpenPicture(const RequestContext& ctx, const std::string& path) {
  // A path that cannot be mapped or a file that cannot be read ends up as empty data for Decode,
  // so callers have a single empty result to check.
  return Image::Decode(ReadFile(ctx.files().MapPath(path).value_or("")).value_or(""));
}

bool SavePicture(const RequestContext& ctx, const Image& picture, const std::string& path) {
  const std::optional<std::string> mapped = ctx.files().MapPath(path);
  return mapped && ReplaceFile(*mapped, picture.Encode());
}

// Returns false when the mark's picture cannot be opened, and ApplyWatermark then skips the save.
bool Stamp(const RequestContext& ctx, const EditorStyle& style, Image& picture) {
  if (style.watermark == EditorStyle::Watermark::kText) {
    return picture.DrawText(5, 5, style.watermark_text, style.watermark_font);
  }
  const auto mark = OpenPicture(ctx, MakeRootRelativePath(ctx, style.watermark_picture));
  if (mark) picture.DrawImage(0, 0, *mark);
  return mark.has_value();
}

}  // namespace

std::string MakeThumbnailName(std::string name) {
  // Without a dot rfind gives npos, which min turns into the end: "photo" becomes "photo_s". Only
  // the last dot counts, so "a.b.jpg" becomes "a.b_s.jpg".
  return name.insert(std::min(name.rfind('.'), name.size()), "_s");
}

bool MakeThumbnail(const RequestContext& ctx, const EditorStyle& style, const std::string& path) {
  if (!style.thumbnails || !IsThumbnailImage(style, path)) return false;
  const std::optional<Image> picture = OpenPicture(ctx, path);
  if (!picture) return false;
  const int longer_side = std::max(picture->width(), picture->height());
  if (longer_side < style.thumbnail_threshold) return false;
  // One factor for both sides keeps the proportions. With a thumbnail side of 200, a picture of
  // 800 by 600 gets 0.25 and becomes 200 by 150.
  const double scale = static_cast<double>(style.thumbnail_side) / longer_side;
  const auto scaled = [&](int side) { return static_cast<int>(std::lround(side * scale)); };
  return SavePicture(ctx, picture->Resized(scaled(picture->width()), scaled(picture->height())),
                     MakeThumbnailName(path));
}

void ApplyWatermark(const RequestContext& ctx, const EditorStyle& style, const std::string& path) {
  if (style.watermark == EditorStyle::Watermark::kNone || !IsThumbnailImage(style, path)) return;
  std::optional<Image> picture = OpenPicture(ctx, path);
  // Only the width is compared, so a small thumbnail can stay unmarked while its original is
  // stamped.
  if (!picture || picture->width() < style.watermark_min_width) return;
  if (Stamp(ctx, style, *picture)) SavePicture(ctx, *picture, path);
}

}  // namespace kestrune
