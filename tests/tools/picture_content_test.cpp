// The generated screen pictures fit the background's picture form.
#include "tools/content/picture_content.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <set>
#include <string>

namespace {

// The pictures are checked as raw bytes: four to a pixel, row after row, with alpha in the top
// byte once read as a 32-bit number. PixelAt copies the bytes out because a byte vector promises
// no alignment for a uint32_t, and x and y must lie inside the picture.
uint32_t PixelAt(const std::vector<uint8_t>& bytes, int x, int y)
{
  uint32_t p;
  std::memcpy(&p, bytes.data() + (size_t(y) * Picture::kWidth + x) * 4, 4);
  return p;
}

TEST(PictureContent, EveryScreenPictureIsAnOpaque800x600Picture)
{
  std::vector<NamedPicture> pictures = MakeScreenPictures();
  std::set<std::string> names;
  for (const NamedPicture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    names.insert(picture.name);
    ASSERT_EQ(picture.bytes.size(), 1920000u) << "the size that makes an 800x600 ARGB8888 background";
    // Steps of 37 and 41 sample 17 rows by 20 columns, 340 pixels spread over the picture, instead
    // of all 480000.
    for (int y = 0; y < Picture::kHeight; y += 37)
      for (int x = 0; x < Picture::kWidth; x += 41)
        EXPECT_EQ(PixelAt(picture.bytes, x, y) >> 24, 0xFFu);
  }
  // The set drops repeats, so equal sizes mean that no name was used twice.
  EXPECT_EQ(names.size(), pictures.size());
  for (const char* needed : {"gfx/main/demo_intro_pch.raw", "gfx/main/demo_intro_en_pch.raw",
                             "gfx/main/demo_controls_pch.raw", "gfx/main/demo_controls_en_pch.raw",
                             "gfx/main/zub_intro_pch.raw", "gfx/main/vx_intro_pch.raw", "gfx/main/demo_extro_pch.raw",
                             "gfx/main/demo_extro2_pch.raw", "gfx/main/demo_extro_en_pch.raw",
                             "gfx/main/demo_extro2_en_pch.raw"})
    EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(PictureContent, LetteringDrawsWhereItIsCentred)
{
  Picture picture;
  picture.Fill(0xFF000000u);
  picture.DrawText("I", Picture::kWidth / 2, 100, 4, 0xFFFFFFFFu);
  std::vector<uint8_t> bytes = picture.Bytes();
  // The stem of the I is the middle column of its 5x7 dots.
  EXPECT_EQ(PixelAt(bytes, Picture::kWidth / 2, 110), 0xFFFFFFFFu);
  // Forty pixels to the right the fill colour must remain, so the letter is neither wide nor
  // shifted.
  EXPECT_EQ(PixelAt(bytes, Picture::kWidth / 2 + 40, 110), 0xFF000000u);
}

}  // namespace
