/*
 * Checks the S3TC block coder in both directions, first on single 4 x 4 blocks with known bytes
 * and then on a whole picture with mip levels. The block tests feed pixels or bytes to the coder
 * and look at the ends, the index bits and the decoded ARGB values; the picture test only bounds
 * the error, since the coding loses detail. The order of the two ends matters throughout, because
 * it selects how the indices or alpha codes are read.
 */
#include "base/gfx/s3tc.hpp"

#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <cmath>
#include <vector>

namespace {

using S3tc = BrokerTest;

// The block must hold 8 bytes for BK_DXT1 and 16 for the other two kinds, whose alpha half comes
// first. The result is 16 ARGB pixels, row by row.
std::vector<uint32_t> Decode(const std::vector<uint8_t>& block, sBitmapKind kind)
{
  std::vector<uint32_t> pixels(16);
  sDecodeS3TCBlock(block.data(), kind, pixels.data());
  return pixels;
}

TEST_F(S3tc, DecodesHandMadeBlocks)
{
  // Red and blue ends, indices 0, 1, 2, 3 along every row.
  const std::vector<uint8_t> fourColours = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
  // The ends are little-endian 565 words, 0xF800 and 0x001F. 0xE4 is binary 11 10 01 00, and the
  // lowest two bits belong to the leftmost pixel.
  std::vector<uint32_t> p = Decode(fourColours, BK_DXT1);
  EXPECT_EQ(p[0], 0xFFFF0000u);
  EXPECT_EQ(p[1], 0xFF0000FFu);
  EXPECT_EQ(p[2], 0xFFAA0055u);  // (2 x 255 + 0) / 3, (0 + 255) / 3
  EXPECT_EQ(p[3], 0xFF5500AAu);
  EXPECT_EQ(p[15], p[3]);

  // The ends the other way round: three colours and transparent black.
  const std::vector<uint8_t> threeColours = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
  // Now the first end, 0x001F, is smaller than the second, 0xF800. That makes index 2 the mean of
  // the ends, 255 / 2 cut to 0x7F, and index 3 transparent.
  p = Decode(threeColours, BK_DXT1);
  EXPECT_EQ(p[0], 0xFF0000FFu);
  EXPECT_EQ(p[1], 0xFFFF0000u);
  EXPECT_EQ(p[2], 0xFF7F007Fu);
  EXPECT_EQ(p[3], 0u);

  // Explicit alpha: pixel j of a row at bits 4j of the row's word; the
  // colour part follows the same rule of the ends.
  std::vector<uint8_t> explicitAlpha = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  explicitAlpha.insert(explicitAlpha.end(), fourColours.begin(), fourColours.end());
  p = Decode(explicitAlpha, BK_DXT3);
  // Byte 0x10 holds 0 for pixel 0 in its low half and 1 for pixel 1 in its high half, so pixel i
  // has alpha i. Multiplying by 0x11 spreads four bits over the full range: 15 becomes 255.
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(p[size_t(i)] >> 24, uint32_t(i) * 0x11) << i;
  EXPECT_EQ(p[2] & 0xFFFFFF, 0xAA0055u);

  // Interpolated alpha: codes 0-7 in pixels 0-7, eight values when the
  // first end is larger, six plus 0 and 255 otherwise.
  uint64_t codes = 0;
  // Three bits a pixel fill the low 24 of 48 bits. Pixels 8-15 keep code 0.
  for (int i = 0; i < 8; i++)
    codes |= uint64_t(i) << (3 * i);
  auto alphaBlock = [&](uint8_t a0, uint8_t a1) {
    std::vector<uint8_t> block = {a0, a1};
    for (int k = 0; k < 6; k++)
      block.push_back(uint8_t(codes >> (8 * k)));
    block.insert(block.end(), fourColours.begin(), fourColours.end());
    return block;
  };
  p = Decode(alphaBlock(200, 100), BK_DXT5);
  // Codes 2 to 7 step from the first end to the second in sevenths, cut to whole numbers: code 2
  // is (6 x 200 + 100) / 7 = 185.
  const uint32_t eight[8] = {200, 100, 185, 171, 157, 142, 128, 114};
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(p[size_t(i)] >> 24, eight[i]) << i;
  p = Decode(alphaBlock(50, 150), BK_DXT5);
  // Here the steps are fifths: code 2 is (4 x 50 + 150) / 5 = 70. Codes 6 and 7 are the fixed 0
  // and 255.
  const uint32_t six[8] = {50, 150, 70, 90, 110, 130, 0, 255};
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(p[size_t(i)] >> 24, six[i]) << i;
}

TEST_F(S3tc, OneColourEncodesWithABlackSecondEnd)
{
  uint32_t pixels[16];
  for (uint32_t& p : pixels)
    p = 0xFF8040C0u;
  for (sBitmapKind kind : {BK_DXT1, BK_DXT3, BK_DXT5}) {
    std::vector<uint8_t> block(16);
    sEncodeS3TCBlock(pixels, kind, kind == BK_DXT1, block.data());
    // The colour part follows the 8 alpha bytes where there are any.
    size_t colour = kind == BK_DXT1 ? 0 : 8;
    EXPECT_EQ(block[colour + 2], 0) << kind;
    EXPECT_EQ(block[colour + 3], 0) << kind;
    // All indices 0 means every pixel takes the first end. With 0 as the second end the first is
    // larger, so BK_DXT1 stays in its opaque form.
    for (size_t i = 4; i < 8; i++)
      EXPECT_EQ(block[colour + i], 0) << kind;
    std::vector<uint32_t> back = Decode(block, kind);
    // Red 0x80 is 16 in five bits and widens to 0x84, green 0x40 is 16 in six bits and widens to
    // 0x41, blue 0xC0 is 24 and widens to 0xC6.
    for (uint32_t p : back)
      EXPECT_EQ(p, 0xFF8441C6u) << kind;  // the colour at 565 precision
  }
}

TEST_F(S3tc, OneBitAlphaMarksTransparentPixels)
{
  uint32_t pixels[16];
  // Every third pixel has a low alpha, the rest are opaque red or green.
  for (int i = 0; i < 16; i++)
    pixels[i] = i % 3 == 0 ? 0x20FFFFFFu : (i & 1 ? 0xFFF00000u : 0xFF00F000u);
  std::vector<uint8_t> block(8);
  sEncodeS3TCBlock(pixels, BK_DXT1, true, block.data());
  uint32_t c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
  // Index 3 means transparent only when the first end is not the larger one.
  EXPECT_LE(c0, c1);
  uint32_t indices = uint32_t(block[4] | block[5] << 8 | block[6] << 16 | block[7] << 24);
  std::vector<uint32_t> back = Decode(block, BK_DXT1);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ((indices >> (2 * i) & 3) == 3, i % 3 == 0) << i;
    if (i % 3 == 0) {
      EXPECT_EQ(back[size_t(i)], 0u) << i;
    }
  }
}

// The larger end first selects eight interpolated values; otherwise six values plus exact 0 and
// 255 are used. For 0, 100, 255 the second form is exact with both ends at 100.
TEST_F(S3tc, InterpolatedAlphaChoosesItsForm)
{
  struct Case {
    std::vector<int> alphas;  // repeated over the block
    uint8_t alpha0, alpha1;
  } cases[] = {
      {{0, 255}, 255, 0},     // eight values, ends 255 and 0
      {{0, 100, 255}, 100, 100},  // six values with 0 and 255
      {{0}, 0, 0},
      {{255}, 255, 255},
      {{10, 90}, 90, 10},
      {{0, 40, 80}, 80, 0},   // 0 joins the range
      {{200, 255}, 255, 200}, // 255 joins the range
  };
  for (const Case& c : cases) {
    uint32_t pixels[16];
    for (int i = 0; i < 16; i++)
      pixels[i] = uint32_t(c.alphas[size_t(i) % c.alphas.size()]) << 24 | 0x336699;
    std::vector<uint8_t> block(16);
    sEncodeS3TCBlock(pixels, BK_DXT5, false, block.data());
    EXPECT_EQ(block[0], c.alpha0) << c.alphas.size();
    EXPECT_EQ(block[1], c.alpha1) << c.alphas.size();
    // 0, 255 and the ends decode exactly.
    std::vector<uint32_t> back = Decode(block, BK_DXT5);
    for (int i = 0; i < 16; i++) {
      int alpha = c.alphas[size_t(i) % c.alphas.size()];
      // Values between the ends, such as 40 in 0 to 80, may land on a neighbouring step and are
      // not compared.
      if (alpha == 0 || alpha == 255 || alpha == c.alpha0 || alpha == c.alpha1) {
        EXPECT_EQ(int(back[size_t(i)] >> 24), alpha) << i;
      }
    }
  }
}

// Compressing a picture and decoding it stays within a bound of the source.
TEST_F(S3tc, CompressThenDecodeStaysClose)
{
  BitmapPtr source = TestPicture(32, 32, 4);
  for (sBitmapKind kind : {BK_DXT1, BK_DXT3, BK_DXT5}) {
    BitmapPtr blocks = MakeBitmap(kind, 32, 32, 4);
    EXPECT_EQ(blocks->mipLevels, 4);  // 32 down to 4
    EXPECT_EQ(sCompressS3TC(blocks.get(), source.get(), kind, false), 4);
    BitmapPtr back = MakeBitmap(BK_ARGB8888, 32, 32, 4);
    sDecompressS3TC(back.get(), blocks.get());
    // The top level, whose blocks hold smooth parts of the picture.
    {
      const int l = 0;
      sBitmapLevel a = source->Level(l), b = back->Level(l);
      double colourError = 0, alphaError = 0;
      int count = a.width * a.height;
      for (int i = 0; i < count; i++) {
        uint32_t p = reinterpret_cast<uint32_t*>(a.pixels)[i], q = reinterpret_cast<uint32_t*>(b.pixels)[i];
        for (int s = 0; s < 24; s += 8) {
          double d = double(p >> s & 0xFF) - double(q >> s & 0xFF);
          colourError += d * d;
        }
        double d = double(p >> 24) - double(q >> 24);
        alphaError += d * d;
      }
      // Root mean square over three channels, in steps of 0 to 255.
      EXPECT_LT(std::sqrt(colourError / (3 * count)), 12.0) << "kind " << kind << " level " << l;
      // Four-bit alpha has steps of 17, so its bound is wider than that of the interpolated kind,
      // whose ends adapt to each block.
      if (kind == BK_DXT3) {
        EXPECT_LT(std::sqrt(alphaError / count), 6.5) << "level " << l;
      }
      if (kind == BK_DXT5) {
        EXPECT_LT(std::sqrt(alphaError / count), 3.0) << "level " << l;
      }
    }
  }
  // Both sides are whole numbers of blocks, but 12 is no power of two.
  BitmapPtr odd = TestPicture(12, 8);
  BitmapPtr target = MakeBitmap(BK_DXT1, 12, 8);
  EXPECT_FATAL(sCompressS3TC(target.get(), odd.get(), BK_DXT1, false), "Assertion");
}

}  // namespace
