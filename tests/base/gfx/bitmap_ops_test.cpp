/*
 * Runs the pixel operations on small bitmaps and compares the resulting words with hand-worked
 * values, or with a second route to the same picture, such as a stretch against a halving.
 * Operations either rewrite a bitmap in place or fill a destination that was created in its final
 * size beforehand; an empty BK_NONE bitmap serves as the receiver of Copy. The tests share no
 * bitmaps, but steps within a test build on one another, so their order matters. Expected fatal
 * assertions mark the preconditions of the operations.
 */
#include "base/gfx/bitmap_ops.hpp"

#include "base/gfx/s3tc.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <cstring>
#include <vector>

namespace {

using BitmapOps = BrokerTest;

BitmapPtr Filled(int width, int height, uint32_t value)
{
  BitmapPtr b = MakeBitmap(BK_ARGB8888, width, height);
  b->Fill(value);
  return b;
}

TEST_F(BitmapOps, ColourKeysAndAlpha)
{
  BitmapPtr b = MakeBitmap(BK_ARGB8888, 3, 1);
  const uint32_t pixels[3] = {0xFFFF00FF, 0xFEFF00FF, 0x80123456};
  std::memcpy(b->pixels, pixels, 12);
  // The key matches the whole word, alpha included: 0xFFFF00FF is cleared to 0, while 0xFEFF00FF
  // has the same colour but another alpha and stays.
  b->ColorKey();
  EXPECT_EQ(Argb(b)[0], 0u);
  EXPECT_EQ(Argb(b)[1], 0xFEFF00FFu);
  EXPECT_EQ(Argb(b)[2], 0x80123456u);

  // The old alpha is lost and the colour turns white: 0x80123456 becomes 0x56FFFFFF, with 0x56
  // being both its lowest and its largest colour byte.
  b->IntensityToAlpha();
  EXPECT_EQ(Argb(b)[1], 0xFFFFFFFFu);
  EXPECT_EQ(Argb(b)[2], 0x56FFFFFFu);

  BitmapPtr other = MakeBitmap(BK_ARGB8888, 3, 1);
  const uint32_t source[3] = {0x00000011, 0xFFFFFF22, 0x12345633};
  std::memcpy(other->pixels, source, 12);
  // The new alpha is the lowest byte of the source pixel, not its alpha: 0x12345633 gives 0x33.
  // Source and target must agree in size, so the 2x1 bitmap further down is refused.
  b->SetAlphaFrom(other.get());
  EXPECT_EQ(Argb(b)[2], 0x33FFFFFFu);
  sSetAlpha(b.get(), 0x80);
  EXPECT_EQ(Argb(b)[0], 0x80FFFFFFu);
  BitmapPtr small = MakeBitmap(BK_ARGB8888, 2, 1);
  EXPECT_FATAL(b->SetAlphaFrom(small.get()), "Assertion");
}

// Every rectangle is cut to both bitmaps: the parts inside are written,
// nothing outside.
TEST_F(BitmapOps, RectanglesAreClippedToBothBitmaps)
{
  BitmapPtr dest = Filled(4, 4, 0xFF808080);
  BitmapPtr source = Filled(3, 3, 0xFF4080FF);
  // The fields are source corner, destination corner and size. Cutting the two rows above the
  // destination moves the source start to y 2. Modulating multiplies bytes as fractions of 255:
  // 0x80 with 0x40, 0x80 and 0xFF gives 0x20, 0x40 and 0x80.
  dest->ModulateRect(source.get(), sBlitRect{-1, 0, 2, -2, 10, 10});
  // Source (0..2, 0..2) shifted by (-1, 0) lands on x 3, y 0: one column.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++)
      EXPECT_EQ(Argb(dest)[y * 4 + x], x == 3 && y == 0 ? 0xFF204080u : 0xFF808080u) << x << "," << y;

  BitmapPtr copy = Filled(4, 4, 0);
  // Destination x -1 costs one column, so the source start moves from x 1 to 2. Only source column
  // 2 and rows 1 and 2 remain, which makes two pixels at indices 8 and 12.
  copy->CopyRect(source.get(), sBlitRect{1, 1, -1, 2, 100, 100});
  int written = 0;
  for (int i = 0; i < 16; i++)
    written += Argb(copy)[i] != 0;
  EXPECT_EQ(written, 2);  // source x 2, y 1..2 onto x 0, y 2..3
  EXPECT_EQ(Argb(copy)[2 * 4], 0xFF4080FFu);

  BitmapPtr fill = Filled(4, 4, 0);
  // Here the numbers are two corners, with the second one exclusive. Clipping leaves x 0..3 on row
  // 3, so index 12 is written and index 11, the end of row 2, is not.
  sFillRect(fill.get(), 7, -5, 3, 100, 100);
  EXPECT_EQ(Argb(fill)[12], 7u);
  EXPECT_EQ(Argb(fill)[11], 0u);
  sFillRect(fill.get(), 9, 2, 2, 2, 4);  // empty
  EXPECT_EQ(Argb(fill)[2 * 4 + 2], 0u);
  // The frame has the same exclusive ends: it encloses rows 0 to 2, (3, 2) is its last corner and
  // the inner pixel (1, 1) is left alone.
  sFillFrame(fill.get(), 5, 0, 0, 4, 3);
  EXPECT_EQ(Argb(fill)[0], 5u);
  EXPECT_EQ(Argb(fill)[1 * 4 + 1], 0u);
  EXPECT_EQ(Argb(fill)[2 * 4 + 3], 5u);
  BitmapPtr narrow = MakeBitmap(BK_RGB888, 4, 4);
  EXPECT_FATAL(sFillRect(narrow.get(), 0, 0, 0, 1, 1), "Assertion");
}

TEST_F(BitmapOps, HalvingAndStretching)
{
  BitmapPtr two = MakeBitmap(BK_ARGB8888, 2, 2);
  const uint32_t pixels[4] = {0x00000001, 0x00000002, 0x00000003, 0x000000FF};
  std::memcpy(two->pixels, pixels, 16);
  two->Halve();
  EXPECT_EQ(two->width, 1);
  EXPECT_EQ(two->totalBytes, 4);
  EXPECT_EQ(Argb(two)[0], 0x00000041u);  // (1 + 2 + 3 + 255) / 4 rounded down

  // Enlarging interpolates alpha like the colours.
  BitmapPtr small = MakeBitmap(BK_ARGB8888, 2, 2);
  const uint32_t corners[4] = {0x00000000, 0xFFFFFFFF, 0x00000000, 0xFFFFFFFF};
  std::memcpy(small->pixels, corners, 16);
  BitmapPtr large = MakeBitmap(BK_ARGB8888, 4, 4);
  // Column x samples the source at x * 2 / 4, so column 1 lies half way between 0 and 0xFF: 127.5,
  // rounded down to 0x7F. Column 2 hits the second source column exactly.
  sStretch(large.get(), small.get());
  EXPECT_EQ(Argb(large)[0], 0u);
  EXPECT_EQ(Argb(large)[1], 0x7F7F7F7Fu);
  EXPECT_EQ(Argb(large)[2], 0xFFFFFFFFu);

  // Reducing by two is the 2x2 box average.
  BitmapPtr picture = TestPicture(8, 8);
  BitmapPtr reduced = MakeBitmap(BK_ARGB8888, 4, 4);
  sStretch(reduced.get(), picture.get());
  BitmapPtr halved = MakeBitmap(BK_NONE, 0, 0);
  halved->Copy(picture.get());
  halved->Halve();
  EXPECT_EQ(std::memcmp(reduced->pixels, halved->pixels, 64), 0);

  // An uneven reduction of a flat picture stays flat.
  BitmapPtr flat = Filled(7, 5, 0x80402010);
  BitmapPtr three = MakeBitmap(BK_ARGB8888, 3, 2);
  // 7 to 3 and 5 to 2 give fractional pixel weights. If they did not add up to one, the flat value
  // would drift.
  sStretch(three.get(), flat.get());
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Argb(three)[i], 0x80402010u) << i;
}

TEST_F(BitmapOps, PartialMipRebuildMatchesAFullOne)
{
  BitmapPtr full = TestPicture(16, 16, 5);
  BitmapPtr partial = MakeBitmap(BK_NONE, 0, 0);
  partial->Copy(full.get());
  sFillRect(full.get(), 0xFF00FF00, 4, 4, 9, 7);
  sFillRect(partial.get(), 0xFF00FF00, 4, 4, 9, 7);
  full->BuildMips();
  // Destination corner (4, 4) with size 5x3 is the filled area 4..9 by 4..7. Its odd right edge
  // must be rounded outwards on the next level, where pixel 4 averages columns 8 and 9. The result
  // is the level count.
  EXPECT_EQ(partial->BuildMipsRect(sBlitRect{0, 0, 4, 4, 5, 3}), 5);
  EXPECT_EQ(std::memcmp(partial->pixels, full->pixels, size_t(full->totalBytes)), 0);
}

TEST_F(BitmapOps, Blur)
{
  BitmapPtr picture = TestPicture(16, 16);
  BitmapPtr blurred = MakeBitmap(BK_NONE, 0, 0);
  blurred->Copy(picture.get());
  sBlur(blurred.get(), 0.0f, BLUR_BOX, true, true);
  EXPECT_EQ(std::memcmp(blurred->pixels, picture->pixels, size_t(picture->totalBytes)), 0);

  // A flat picture stays flat with repeated edges, and darkens at the
  // edges with zeros outside.
  for (int kernel : {BLUR_BOX, BLUR_GAUSS, BLUR_RAMP}) {
    BitmapPtr flat = Filled(8, 8, 0x80808080);
    sBlur(flat.get(), 2.5f, kernel | BLUR_EDGE_CLAMP, true, true);
    for (int i = 0; i < 64; i++)
      ASSERT_EQ(Argb(flat)[i], 0x80808080u) << kernel << " " << i;
    // The picture is still flat after the clamped blur. This one runs horizontally only: column 0
    // mixes in zeros from outside, while column 4 is too far from both edges for radius 2 to reach
    // them.
    sBlur(flat.get(), 2.0f, kernel | BLUR_EDGE_ZERO, true, false);
    EXPECT_LT(Argb(flat)[0] & 0xFF, 0x80u);
    EXPECT_EQ(Argb(flat)[4] & 0xFF, 0x80u);
  }
  // One-sided ramps move the picture one way.
  BitmapPtr dot = Filled(9, 1, 0);
  Argb(dot)[4] = 0xFF;
  // Light from x 4 appears at 5 but not at 3, so with this kernel a pixel gathers from its left
  // side.
  sBlur(dot.get(), 2.0f, BLUR_RAMP_LEFT, true, false);
  EXPECT_EQ(Argb(dot)[3], 0u);
  EXPECT_GT(Argb(dot)[5], 0u);

  BitmapPtr tall = Filled(2, 1020, 0);
  EXPECT_FATAL(sBlur(tall.get(), 4.0f, BLUR_BOX, false, true), "Assertion");
}

TEST_F(BitmapOps, HueSaturationAndValue)
{
  BitmapPtr picture = TestPicture(8, 8);
  BitmapPtr same = MakeBitmap(BK_ARGB8888, 8, 8);
  same->ColorHSV(picture.get(), 0.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(std::memcmp(same->pixels, picture->pixels, 256), 0);

  BitmapPtr red = Filled(2, 2, 0x80FF0000);
  BitmapPtr turned = MakeBitmap(BK_ARGB8888, 2, 2);
  turned->ColorHSV(red.get(), 1.0f / 3.0f, 1.0f, 1.0f, 1.0f);  // a third of a turn
  EXPECT_EQ(Argb(turned)[0], 0x8000FF00u);
  // Without saturation the hue no longer shows, and half of 0xFF rounds to 0x80. Alpha 0x80 is
  // carried over from the source.
  turned->ColorHSV(red.get(), -1.0f / 3.0f, 0.0f, 0.5f, 1.0f);
  EXPECT_EQ(Argb(turned)[0], 0x80808080u);
  EXPECT_FATAL(turned->ColorHSV(red.get(), 12.0f, 1.0f, 1.0f, 1.0f), "Assertion");

  BitmapPtr index = MakeBitmap(BK_INDEX8, 2, 2);
  index->palette[3] = 0xFF0000FF;
  // For an indexed kind the palette entries are recoloured, and source and destination may be the
  // same bitmap.
  index->ColorHSV(index.get(), 0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(index->palette[3], 0xFF000000u);

  // Block kinds: the ends change and the block keeps its mode.
  BitmapPtr blocks = MakeBitmap(BK_DXT1, 4, 4);
  sCompressS3TC(blocks.get(), TestPicture(4, 4).get(), BK_DXT1, false);
  BitmapPtr darker = MakeBitmap(BK_DXT1, 4, 4);
  darker->ColorHSV(blocks.get(), 0.0f, 1.0f, 0.5f, 1.0f);
  // A DXT1 block starts with two little-endian 565 end colours, and c0 > c1 selects the mode with
  // four opaque colours. Darkening must keep that order, or index 3 would turn transparent.
  uint16_t c0 = uint16_t(darker->pixels[0] | darker->pixels[1] << 8);
  uint16_t c1 = uint16_t(darker->pixels[2] | darker->pixels[3] << 8);
  EXPECT_GT(c0, c1);
  EXPECT_LT(c0, uint16_t(blocks->pixels[0] | blocks->pixels[1] << 8));

  BitmapPtr other = MakeBitmap(BK_RGB565, 2, 2);
  // An unsupported kind is reported in the printed text instead of by an assertion.
  other->ColorHSV(other.get(), 0.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_NE(app.printed.find("ColorHSV: illegal Kind RGB565\n"), std::string::npos);
}

TEST_F(BitmapOps, AffineFillAndConvolution)
{
  BitmapPtr source = TestPicture(8, 4);
  BitmapPtr dest = MakeBitmap(BK_ARGB8888, 8, 4);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  sAffineFill(dest.get(), source.get(), identity);
  for (int i = 0; i < 32; i++)
    EXPECT_EQ(Argb(dest)[i], Argb(source)[i] | 0xFF000000u) << i;
  const float shifted[6] = {1, 0, 0, 1, 0.25f, 0};  // two pixels to the right, wrapped
  // The offset is a fraction of the source width: 0.25 * 8 is 2, so column 7 reads column 9,
  // wrapped to 1. The result is made opaque whatever the source alpha.
  sAffineFill(dest.get(), source.get(), shifted);
  EXPECT_EQ(Argb(dest)[7], Argb(source)[1] | 0xFF000000u);
  BitmapPtr odd = TestPicture(6, 4);
  EXPECT_FATAL(sAffineFill(dest.get(), odd.get(), identity), "Assertion");

  BitmapPtr picture = TestPicture(5, 5);
  BitmapPtr kept = MakeBitmap(BK_NONE, 0, 0);
  kept->Copy(picture.get());
  const int one[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  sConvolve3x3(kept.get(), one, 0, 0x10000);
  EXPECT_EQ(std::memcmp(kept->pixels, picture->pixels, 100), 0);
  BitmapPtr flat = Filled(4, 4, 0x40404040);
  const int box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The sum is divided by the total weight of 9, so flat 0x40 stays 0x40, and the small bias is
  // lost in rounding.
  sConvolve3x3(flat.get(), box, 0x20, 0x10000);  // plus 0x20 / 256
  EXPECT_EQ(Argb(flat)[5], 0x40404040u);
  const int edge[9] = {0, -1, 0, -1, 4, -1, 0, -1, 0};  // weights sum to 0
  BitmapPtr flat2 = Filled(4, 4, 0x40404040);
  // With a weight sum of 0 there is nothing to divide by; 4 * 0x40 - 4 * 0x40 gives 0, in alpha as
  // well.
  sConvolve3x3(flat2.get(), edge, 0, 0x10000);
  EXPECT_EQ(Argb(flat2)[5], 0u);
}

}  // namespace
