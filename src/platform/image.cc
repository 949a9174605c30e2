/*
 * Decodes, scales, draws on and encodes pictures through the gd library. Decode picks a reader by
 * the leading bytes, and the constructor turns palettes into true colour, so drawing deals with
 * one kind of pixel. The format kept with the picture decides what Encode writes. DrawText uses
 * SetText first to measure and then to draw.
 */
#include "platform/image.h"

#include <gd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The leak checker calls this. Fontconfig loses a few bytes of its own while it parses the system's
// font configuration, once per process, when the first text is laid out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace kestrune {
namespace {

constexpr int kJpegQuality = 90;
// Keeps the low 24 bits. gd holds transparency above them, with 0 as opaque, so masked colours are
// drawn solid.
constexpr std::uint32_t kRgb = 0xFFFFFF;

struct Reader {
  std::string_view signature;
  Image::Format format;
  gdImagePtr (*read)(int size, void* bytes);
};

constexpr Reader kReaders[] = {
    {"\xFF\xD8\xFF", Image::Format::kJpeg, gdImageCreateFromJpegPtr},
    {"\x89PNG", Image::Format::kPng, gdImageCreateFromPngPtr},
    {"GIF8", Image::Format::kGif, gdImageCreateFromGifPtr},
    {"BM", Image::Format::kBmp, gdImageCreateFromBmpPtr},
};

void PrepareLibrary() {
  // Threads that arrive during the first call wait until the set-up is done.
  static std::once_flag once;
  std::call_once(once, [] {
    gdSetErrorMethod([](int, const char*, va_list) {});  // failures are answered, not printed
    gdFontCacheSetup();                                  // its lazy set-up is not thread-safe
  });
}

// Lays the text out with its baseline starting at (x, y), and draws it unless `target` is null.
bool SetText(gdImagePtr target, int x, int y, const std::string& text, const TextStyle& style,
             std::uint32_t color, int (&corners)[8]) {
  gdFTStringExtra extra = {};
  // The flags make gd take the font as a fontconfig pattern instead of a file path, and heed the
  // resolution set below.
  extra.flags = gdFTEX_FONTCONFIG | gdFTEX_RESOLUTION;
  extra.hdpi = extra.vdpi = 72;  // a point is a pixel
  const std::string font = style.font + ":lang=zh-cn";
  // gd answers null on success and an error message otherwise.
  return gdImageStringFTEx(target, corners, static_cast<int>(color & kRgb), font.c_str(),
                           style.size, 0, x, y, text.c_str(), &extra) == nullptr;
}

}  // namespace

std::optional<Image> Image::Decode(std::string_view bytes) {
  PrepareLibrary();
  for (const Reader& reader : kReaders) {
    // gd takes the size as an int, so longer input is passed over before the cast below could cut
    // it.
    if (!bytes.starts_with(reader.signature) || bytes.size() > INT_MAX) continue;
    if (gdImagePtr pixels =
            reader.read(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()))) {
      return Image(pixels, reader.format);
    }
  }
  return std::nullopt;
}

Image::Image(gdImageStruct* pixels, Format format)
    : pixels_(pixels, gdImageDestroy), format_(format) {
  // pixels_ already owns the picture, so it is freed when this throws.
  if (pixels == nullptr || !gdImagePaletteToTrueColor(pixels)) throw std::bad_alloc();
  gdImageSaveAlpha(pixels, 1);
  gdImageAlphaBlending(pixels, 1);
}

Image::Image(int width, int height, std::uint32_t color, Format format)
    : Image(gdImageCreateTrueColor(width, height), format) {
  // gd includes the far corner and clips to the picture, so the full width and height cover every
  // pixel.
  gdImageFilledRectangle(pixels_.get(), 0, 0, width, height, static_cast<int>(color & kRgb));
}

int Image::width() const { return gdImageSX(pixels_); }

int Image::height() const { return gdImageSY(pixels_); }

std::uint32_t Image::ColorAt(int x, int y) const {
  return static_cast<std::uint32_t>(gdImageGetTrueColorPixel(pixels_.get(), x, y)) & kRgb;
}

Image Image::Resized(int new_width, int new_height) const {
  // A side that was scaled down to 0 becomes 1, because gd refuses to create an empty picture.
  Image copy(gdImageCreateTrueColor(std::max(new_width, 1), std::max(new_height, 1)), format_);
  gdImageAlphaBlending(copy.pixels_.get(), 0);  // copy transparency instead of blending with black
  gdImageCopyResampled(copy.pixels_.get(), pixels_.get(), 0, 0, 0, 0, copy.width(), copy.height(),
                       width(), height());
  // Blending returns for later drawing on the copy, as the constructor had set it.
  gdImageAlphaBlending(copy.pixels_.get(), 1);
  return copy;
}

bool Image::DrawText(int x, int y, const std::string& text, const TextStyle& style) {
  PrepareLibrary();
  int corners[8] = {};
  // Measures without a target, so a font that cannot be used is reported before any pixel changes.
  if (!SetText(nullptr, 0, 0, text, style, style.color, corners)) return false;
  // Turns the top edge the caller gave into a baseline: with y = 10 and corners[7] = -12 the
  // baseline is 22, and the text's top falls at 10.
  const int baseline = y - corners[7];  // the top edge, negative above the baseline
  if (const int offset = style.shadow_offset; offset != 0) {
    // Drawn before the text, which must cover it where they overlap.
    SetText(pixels_.get(), x + offset, baseline + offset, text, style, style.shadow_color, corners);
  }
  return SetText(pixels_.get(), x, baseline, text, style, style.color, corners);
}

void Image::DrawImage(int x, int y, const Image& other) {
  // Blending is on in the target, so it shows through the transparent parts of `other`; whatever
  // falls outside is cut off.
  gdImageCopy(pixels_.get(), other.pixels_.get(), x, y, 0, 0, other.width(), other.height());
}

std::string Image::Encode() const {
  int size = 0;
  const auto write = [&]() -> void* {
    switch (format_) {
      case Format::kJpeg:
        return gdImageJpegPtr(pixels_.get(), &size, kJpegQuality);
      case Format::kPng:
        return gdImagePngPtr(pixels_.get(), &size);
      case Format::kGif:
        return gdImageGifPtr(pixels_.get(), &size);
      case Format::kBmp:
        return gdImageBmpPtr(pixels_.get(), &size, 0);
    }
    return nullptr;
  };
  // The buffer comes from gd's allocator and must go back through gdFree, which the pointer
  // ensures even if copying into the string throws.
  const std::unique_ptr<void, void (*)(void*)> bytes(write(), gdFree);
  if (!bytes) throw std::bad_alloc();
  return std::string(static_cast<const char*>(bytes.get()), static_cast<std::size_t>(size));
}

}  // namespace kestrune
