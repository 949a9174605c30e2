/*
 * Builds small images in memory, sends them through encoding, decoding, resizing and text drawing,
 * and judges the results by size, leading bytes and single pixels.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

TEST(Image, KeepsItsFormatThroughDecodingAndResizing) {
  using enum Image::Format;
  for (const auto format : {kJpeg, kPng, kGif, kBmp}) {
    const std::string file = Image(80, 60, kRed, format).Encode();
    // A height of 0 is raised to 1, not derived from the proportions, which would give 15 here.
    const std::string small_file = Image::Decode(file).value().Resized(20, 0).Encode();
    const Image small = Image::Decode(small_file).value();
    // The first two bytes differ between these four formats, so equal ones show that the format
    // was kept.
    EXPECT_EQ(small_file.substr(0, 2), file.substr(0, 2));
    EXPECT_EQ(small.width(), 20);
    EXPECT_EQ(small.height(), 1);
    // Looks at the red channel alone and leaves some slack, because JPEG does not keep colours
    // exactly.
    EXPECT_GT(small.ColorAt(10, 0) >> 16, 0xF0u);
  }
}

TEST(Image, RefusesWhatIsNoPicture) {
  for (const char* bytes : {"", "<html>", "\xFF\xD8\xFF broken", "GIF89a", "BM"}) {
    EXPECT_FALSE(Image::Decode(bytes)) << bytes;
  }
}

TEST(Image, DrawsChineseTextAndItsShadowBelowTheGivenCorner) {
  const auto draw = [](const std::string& text) {
    Image image(100, 100, kWhite, Image::Format::kPng);
    // An unknown font name must still draw, and the last number moves the shadow 50 pixels right
    // and down.
    EXPECT_TRUE(image.DrawText(5, 5, text, {"no such font", 40, kRed, kBlue, 50}));
    return image;
  };
  // A font without these characters would draw the same box for both.
  const Image image = draw("国");
  EXPECT_NE(image.Encode(), draw("权").Encode());
  int inked = 0;
  for (int x = 0; x < 50; ++x) {
    // Row 3 lies above the text's top at y = 5, so no ink may reach it.
    EXPECT_EQ(image.ColorAt(x, 3), kWhite);
    for (int y = 0; y < 50; ++y) {
      inked += image.ColorAt(x, y) == kRed && image.ColorAt(x + 50, y + 50) == kBlue;
    }
  }
  EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace kestrune
