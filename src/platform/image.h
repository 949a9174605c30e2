#ifndef KESTRUNE_PLATFORM_IMAGE_H_
#define KESTRUNE_PLATFORM_IMAGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct gdImageStruct;

namespace kestrune {

struct TextStyle {
  std::string font;  // a family name; one that isn't installed gives way to any Chinese font
  int size = 12;     // in pixels
  std::uint32_t color = 0x000000;
  std::uint32_t shadow_color = 0xFFFFFF;
  int shadow_offset = 0;  // to the right and down; 0 draws no shadow
};

// A JPEG, PNG, GIF or BMP picture in memory. Different pictures may be used by different threads.
class Image {
 public:
  enum class Format { kJpeg, kPng, kGif, kBmp };

  // The picture in a file's bytes, whatever the file is called; nullopt when there is none.
  static std::optional<Image> Decode(std::string_view bytes);

  // A picture of one colour (0xRRGGBB).
  Image(int width, int height, std::uint32_t color, Format format = Format::kJpeg);

  int width() const;
  int height() const;
  std::uint32_t ColorAt(int x, int y) const;

  // A smoothly scaled copy, at least one pixel each way.
  Image Resized(int width, int height) const;

  // Both draw with the top left corner at (x, y) and clip at the edges. DrawText answers false
  // when no font could be loaded.
  bool DrawText(int x, int y, const std::string& text, const TextStyle& style);
  void DrawImage(int x, int y, const Image& other);

  // The bytes of a file in the format that the picture came in.
  std::string Encode() const;

 private:
  Image(gdImageStruct* pixels, Format format);

  std::unique_ptr<gdImageStruct, void (*)(gdImageStruct*)> pixels_;
  Format format_;
};

}  // namespace kestrune

#endif  // KESTRUNE_PLATFORM_IMAGE_H_
