/*
 * Checks the conversions of sBitmap between its pixel kinds, with 32-bit ARGB as the common
 * ground. Hand-written bytes are expanded to ARGB or ARGB is compressed into them, and the round
 * trips go out to another kind and back before they are compared. Kinds that keep all of a
 * source's data are compared byte for byte, while the quantized and compound ones are held to a
 * bound on the root mean square error. The remaining tests cover mip building, packed records,
 * resizing, luminance and the rearranging of font pages. The fixture gives access to printed
 * warnings, and misuse is expected to end in a fatal assertion.
 */
#include "base/core/pack_range.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/picture_files.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

using Convert = BrokerTest;

// Takes its size from the source, so a bitmap filled by Read or ConvertFrom must have gone through
// that call first. The caller owns the result.
BitmapPtr Expand(const sBitmap* source)
{
  BitmapPtr out = MakeBitmap(BK_ARGB8888, source->width, source->height);
  out->ExpandToARGB(source);
  return out;
}

// Compares the first level of two 32-bit bitmaps, with a's size used for both. The shifts choose
// the channels in steps of 8: 0 to 24 takes in all four, 0 to 16 leaves out alpha. The divisor
// counts samples, not pixels, so the result is an error per channel on the scale of 0 to 255.
double Rms(const sBitmap* a, const sBitmap* b, int shiftFrom, int shiftTo)
{
  double error = 0;
  int count = a->width * a->height, channels = 0;
  for (int i = 0; i < count; i++) {
    uint32_t p = reinterpret_cast<uint32_t*>(a->pixels)[i], q = reinterpret_cast<uint32_t*>(b->pixels)[i];
    for (int s = shiftFrom; s <= shiftTo; s += 8, channels++) {
      double d = double(p >> s & 0xFF) - double(q >> s & 0xFF);
      error += d * d;
    }
  }
  return std::sqrt(error / channels);
}

TEST_F(Convert, ExpandsEveryKind)
{
  // Bytes are in memory order, so 16-bit pixels have their low byte first. Short fields are
  // widened by repeating their top bits: 0x8000 in RGB565 has red 16, which becomes 16 << 3 | 16
  // >> 2 = 0x84. I16 keeps just its high byte, so 0x12AB expands to 0x12 in each colour channel.
  struct Case {
    int kind;
    std::vector<uint8_t> bytes;     // four pixels
    std::vector<uint32_t> expected;
  } cases[] = {
      {BK_RGB565, {0x00, 0x80, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}, {0xFF840000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
      {BK_ARGB1555, {0x00, 0x80, 0x00, 0x7C, 0xE0, 0x03, 0x21, 0x04}, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x00080808}},
      {BK_ARGB4444, {0x00, 0xF0, 0x00, 0x0F, 0x34, 0x12, 0xF0, 0x00}, {0xFF000000, 0x00FF0000, 0x11223344, 0x0000FF00}},
      {BK_RGB888, {0x10, 0x20, 0x30, 1, 2, 3, 0xFF, 0, 0, 0, 0, 0}, {0xFF102030, 0xFF010203, 0xFFFF0000, 0xFF000000}},
      {BK_ARGB8888, {0x30, 0x20, 0x10, 0x40, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0x40102030, 0, 0x04030201, 0x08070605}},
      {BK_A8, {0x80, 0x00, 0xFF, 0x01}, {0x80FFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0x01FFFFFF}},
      {BK_I8, {0x40, 0x00, 0xFF, 0x01}, {0xFF404040, 0xFF000000, 0xFFFFFFFF, 0xFF010101}},
      {BK_I16, {0xAB, 0x12, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x80}, {0xFF121212, 0xFF000000, 0xFFFFFFFF, 0xFF808080}},
      {BK_ABGR8888, {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF},
       {0x44112233, 0, 0xFFFF0000, 0xFF0000FF}},
      {BK_ABGR1555, {0x1F, 0x80, 0x00, 0x7C, 0xE0, 0x03, 0x00, 0x00}, {0xFFFF0000, 0x000000FF, 0x0000FF00, 0}},
  };
  for (const Case& c : cases) {
    BitmapPtr b = MakeBitmap(c.kind, 4, 1);
    // Checks the bytes per pixel of the kind and also keeps the copy below within the pixel
    // buffer.
    ASSERT_EQ(size_t(b->totalBytes), c.bytes.size()) << c.kind;
    std::memcpy(b->pixels, c.bytes.data(), c.bytes.size());
    BitmapPtr out = Expand(b.get());
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(Argb(out)[i], c.expected[size_t(i)]) << "kind " << c.kind << " pixel " << i;
  }
  // The paletted kinds; INDEX4 takes the low nibble first.
  BitmapPtr index8 = MakeBitmap(BK_INDEX8, 4, 1);
  BitmapPtr index4 = MakeBitmap(BK_INDEX4, 4, 1);
  // Entry i is the grey i, so a wrong index shows up directly as a wrong colour.
  for (int i = 0; i < 256; i++)
    index8->palette[i] = index4->palette[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
  const uint8_t indices[4] = {0, 7, 200, 255};
  std::memcpy(index8->pixels, indices, 4);
  index4->pixels[0] = 0x21;
  index4->pixels[1] = 0xF0;
  BitmapPtr out8 = Expand(index8.get()), out4 = Expand(index4.get());
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(Argb(out8)[i], index8->palette[indices[i]]);
  // 0x21 gives index 1 and then 2, and 0xF0 gives 0 and then 15.
  const int nibbles[4] = {1, 2, 0, 15};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(Argb(out4)[i], index4->palette[nibbles[i]]) << i;
}

TEST_F(Convert, CompressesEveryKindOfWholeBytes)
{
  // The grey kinds weight green twice: 0x102030 gives (16 + 64 + 48) / 4 = 32 = 0x20 for I8. I16
  // multiplies the undivided sum by 64, so the same colour gives 128 x 64 = 0x2000, stored as 00
  // 20. For ABGR1555, 0x80F80008 packs to 0x8000 + (1 << 10) + 31 = 0x841F.
  struct Case {
    int kind;
    uint32_t colour;
    std::vector<uint8_t> bytes;  // of the first pixel
  } cases[] = {
      {BK_RGB888, 0x80102030, {0x10, 0x20, 0x30}},
      {BK_A8, 0x80102030, {0x80}},
      {BK_I8, 0x80102030, {(0x10 + 2 * 0x20 + 0x30) / 4}},
      {BK_I16, 0xFFFFFFFF, {0x00, 0xFF}},  // (255 x 4) x 64
      {BK_I16, 0xFF102030, {0x00, 0x20}},  // 0x80 x 64
      {BK_ABGR8888, 0x80102030, {0x10, 0x20, 0x30, 0x80}},
      {BK_ABGR1555, 0x80F80008, {0x1F, 0x84}},  // alpha bit, blue 1, red 31
      {BK_ABGR1555, 0x7FFFFFFF, {0xFF, 0x7F}},
      // The error-diffusion kinds: the first pixel carries no error.
      {BK_RGB565, 0xFFFFFFFF, {0xFF, 0xFF}},
      {BK_RGB565, 0xFF808080, {0x10, 0x84}},
      {BK_ARGB1555, 0x20FFFFFF, {0xFF, 0xFF}},  // alpha from 32 sets the bit
      {BK_ARGB1555, 0x1FFFFFFF, {0xFF, 0x7F}},
      {BK_ARGB4444, 0x80FFFFFF, {0xFF, 0x8F}},
  };
  for (const Case& c : cases) {
    BitmapPtr source = MakeBitmap(BK_ARGB8888, 4, 4);
    source->Fill(c.colour);
    BitmapPtr target = MakeBitmap(c.kind, 4, 4);
    target->CompressFromARGB(source.get(), 0);
    EXPECT_EQ(std::vector<uint8_t>(target->pixels, target->pixels + c.bytes.size()), c.bytes)
        << "kind " << c.kind << " colour " << std::hex << c.colour;
  }
}

TEST_F(Convert, ErrorDiffusionKeepsTheAverage)
{
  // White is the upper limit: 255 x 65536 / (1 << 19) is 31.875, which leaves a remainder at each
  // pixel although 31 is the largest field value. The carried error must not push a field past its
  // maximum, or it would spill into its neighbour.
  BitmapPtr white = MakeBitmap(BK_ARGB8888, 16, 16);
  white->Fill(0xFFFFFFFF);
  BitmapPtr packed = MakeBitmap(BK_RGB565, 16, 16);
  packed->CompressFromARGB(white.get(), 0);
  for (int i = 0; i < 256; i++)
    ASSERT_EQ(packed->pixels[2 * i] | packed->pixels[2 * i + 1] << 8, 0xFFFF) << i;

  // A flat grey becomes a pattern of two neighbouring values whose average
  // is the grey in the packer's own units (channel x scale >> shift).
  BitmapPtr grey = MakeBitmap(BK_ARGB8888, 16, 16);
  grey->Fill(0xFF7B7B7B);
  // For the five-bit fields 123 / 8 = 15.375, so the pattern mixes 15 and 16 with about three
  // eighths of the pixels at 16. The four-bit field expects about 7.72, a mix of 7 and 8.
  struct Case {
    int kind, shift, bits;  // of the red field
    double expected;
  } cases[] = {
      {BK_RGB565, 11, 5, 123.0 * 65536 / (1 << 19)},
      {BK_ARGB1555, 10, 5, 123.0 * 65536 / (1 << 19)},
      {BK_ARGB4444, 8, 4, 123.0 * 65792 / (1 << 20)},
  };
  for (const Case& c : cases) {
    BitmapPtr target = MakeBitmap(c.kind, 16, 16);
    target->CompressFromARGB(grey.get(), 0);
    std::set<int> values;
    double sum = 0;
    for (int i = 0; i < 256; i++) {
      int field = (target->pixels[2 * i] | target->pixels[2 * i + 1] << 8) >> c.shift & ((1 << c.bits) - 1);
      values.insert(field);
      sum += field;
    }
    // A single value would mean plain truncation with the error lost; a third would mean that the
    // error builds up instead of being spent on the next pixels.
    EXPECT_EQ(values.size(), 2u) << "kind " << c.kind;
    EXPECT_NEAR(sum / 256, c.expected, 0.15) << "kind " << c.kind;
  }
}

TEST_F(Convert, LosslessKindsRoundTrip)
{
  BitmapPtr picture = TestPicture(8, 8, 1, false);
  BitmapPtr alphaOnly = MakeBitmap(BK_ARGB8888, 8, 8);
  BitmapPtr greys = MakeBitmap(BK_ARGB8888, 8, 8);
  BitmapPtr fewColours = MakeBitmap(BK_ARGB8888, 8, 8);
  // Each source holds just what its kind can store. A8 expands to white, so the colour is white
  // throughout; equal channels v survive the grey formula, as (v + 2v + v) / 4 = v; five colours
  // fit even the 16 entries of INDEX4.
  for (int i = 0; i < 64; i++) {
    Argb(alphaOnly)[i] = uint32_t(i * 4) << 24 | 0xFFFFFF;
    Argb(greys)[i] = 0xFF000000u | uint32_t(i * 3) * 0x010101u;
    Argb(fewColours)[i] = (i % 5) * 0x11223344u | 0xFF000000u;
  }
  struct Case {
    int kind;
    const BitmapPtr& source;
  } cases[] = {
      {BK_ARGB8888, picture}, {BK_ABGR8888, picture}, {BK_RGB888, picture},   {BK_A8, alphaOnly},
      {BK_I8, greys},         {BK_INDEX8, fewColours}, {BK_INDEX4, fewColours},
  };
  for (const Case& c : cases) {
    // The target starts with no kind and no size; ConvertFrom has to supply both.
    BitmapPtr target = MakeBitmap(BK_NONE, 0, 0);
    target->ConvertFrom(c.source.get(), c.kind, false);
    ASSERT_EQ(target->kind, c.kind);
    BitmapPtr back = MakeBitmap(BK_ARGB8888, 8, 8);
    back->Convert(target.get(), 0);
    // 256 bytes are all 8 x 8 pixels with their alpha, so the picture must be opaque for RGB888 to
    // pass.
    EXPECT_EQ(std::memcmp(back->pixels, c.source->pixels, 256), 0) << "kind " << c.kind;
  }
}

TEST_F(Convert, MipsAreBoxFilteredOrPointSampledByLevel)
{
  // The levels lie one after another: level 0 at pixel 0, level 1 at 16 and level 2 at 20. The
  // values stay within the blue byte, so the averages can be worked out as plain numbers.
  BitmapPtr b = MakeBitmap(BK_ARGB8888, 4, 4, 3);
  for (int i = 0; i < 16; i++)
    Argb(b)[i] = uint32_t(i * 16);
  b->mipFilterLevel = 1;
  // The return value is the size of all three levels in bytes, 84 here.
  EXPECT_EQ(b->BuildMips(), 4 * (16 + 4 + 1));
  // Level 1 averages 2x2 groups; level 2 takes the top-left of level 1.
  EXPECT_EQ(Argb(b)[16], uint32_t((0 + 16 + 64 + 80) / 4));
  EXPECT_EQ(Argb(b)[17], uint32_t((32 + 48 + 96 + 112) / 4));
  EXPECT_EQ(Argb(b)[20], Argb(b)[16]);
  b->mipFilterSwitch = 1;  // the other way round
  b->BuildMips();
  EXPECT_EQ(Argb(b)[16], 0u);
  EXPECT_EQ(Argb(b)[17], 32u);
  // Level 1 now holds the point samples 0, 32, 128 and 160, and level 2 is their average, 80.
  EXPECT_EQ(Argb(b)[20], (0u + 32 + 128 + 160) / 4);
}

// COMPRESS: a palette and indices each packed with the 'k' packer.
std::vector<uint32_t> PackedRecord(int width, int height, const std::vector<uint32_t>& palette,
                                   const std::vector<uint8_t>& indices, int extraPaletteBytes = 0)
{
  std::vector<uint8_t> packedPalette, packedIndices;
  // 1024 bytes are 256 entries of four bytes, so the palette passed in must hold that many.
  EXPECT_TRUE(sPackRange(reinterpret_cast<const uint8_t*>(palette.data()), 1024, packedPalette));
  EXPECT_TRUE(sPackRange(indices.data(), int(indices.size()), packedIndices));
  std::vector<uint8_t> block(8);
  // The extra bytes are added to the stored size alone. The data does not grow, so a large value
  // makes the palette part claim more than the block has.
  uint32_t p = uint32_t(packedPalette.size() + size_t(extraPaletteBytes)), q = uint32_t(packedIndices.size());
  std::memcpy(block.data(), &p, 4);
  std::memcpy(block.data() + 4, &q, 4);
  block.insert(block.end(), packedPalette.begin(), packedPalette.end());
  block.insert(block.end(), packedIndices.begin(), packedIndices.end());
  std::vector<uint32_t> words = {3, 0, uint32_t(width), uint32_t(height), 0, BK_COMPRESS, 1, 16, 0,
                                 uint32_t(block.size()), 0, 0, 0, 0, 0, 0};
  // The header above has already taken the block's exact size; the padding to whole words comes
  // afterwards and is not counted in it.
  block.resize((block.size() + 3) / 4 * 4);
  words.resize(words.size() + block.size() / 4);
  std::memcpy(words.data() + 16, block.data(), block.size());
  return words;
}

TEST_F(Convert, PackedKindExpandsThroughTheDecoder)
{
  std::vector<uint32_t> palette(256);
  for (int i = 0; i < 256; i++)
    palette[size_t(i)] = 0xFF000000u | uint32_t(i * 0x010203);
  std::vector<uint8_t> indices(8 * 4);
  for (size_t i = 0; i < indices.size(); i++)
    indices[i] = uint8_t(i * 9);
  std::vector<uint32_t> words = PackedRecord(8, 4, palette, indices);
  BitmapPtr packed = MakeBitmap(BK_NONE, 0, 0);
  sWordReader in(words.data(), words.size() * 4);
  ASSERT_TRUE(packed->Read(in));
  BitmapPtr out = Expand(packed.get());
  for (size_t i = 0; i < indices.size(); i++)
    EXPECT_EQ(Argb(out)[i], palette[indices[i]]) << i;
  // A packed bitmap can be expanded but not copied.
  BitmapPtr copy = MakeBitmap(BK_NONE, 0, 0);
  EXPECT_FATAL(copy->Copy(packed.get()), "Assertion");

  // Sizes that pass the block, or parts that give the wrong length.
  struct Case {
    const char* what;
    std::vector<uint32_t> words;
  } damaged[] = {
      {"palette part past the block", PackedRecord(8, 4, palette, indices, 1000)},
      {"too few indices", PackedRecord(8, 4, palette, std::vector<uint8_t>(31, 1))},
      {"too many indices", PackedRecord(8, 4, palette, std::vector<uint8_t>(33, 1))},
  };
  for (const Case& c : damaged) {
    BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
    sWordReader r(c.words.data(), c.words.size() * 4);
    // Read accepts these records, because the faults lie inside the packed block and come to light
    // when it is expanded. An 8 x 4 picture needs exactly 32 indices, so 31 and 33 must both fail.
    ASSERT_TRUE(b->Read(r)) << c.what;
    EXPECT_FATAL(Expand(b.get()), "Assertion");
  }
}

TEST_F(Convert, DitheringAsksTheHextreeWhichWarns)
{
  BitmapPtr picture = TestPicture(16, 16, 2);
  BitmapPtr target = MakeBitmap(BK_NONE, 0, 0);
  // The last argument asks for dithering. The conversion warns and carries on without it, so the
  // target is still a usable picture with the source's two levels.
  target->ConvertFrom(picture.get(), BK_INDEX8, true);
  EXPECT_NE(app.printed.find("WARNING: Dithering is not supported by hextree-quantization!\n"), std::string::npos);
  EXPECT_EQ(target->mipLevels, 2);
  BitmapPtr back = Expand(target.get());
  EXPECT_LT(Rms(back.get(), picture.get(), 0, 24), 12.0);
}

// The compound kind keeps the colours at a quarter of the size and the
// brightness at full size: a smooth colour with a fine pattern of light and
// shade comes back near the source.
TEST_F(Convert, CompoundPictureRoundTripsNearTheSource)
{
  BitmapPtr picture = MakeBitmap(BK_ARGB8888, 32, 32);
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++) {
      // Blocks of 2 x 2 pixels alternate between full brightness and 160 / 256 = 0.625 of it. Red
      // rises to at most 215 and green falls to 107 at the least, so no channel overflows its
      // byte.
      uint32_t shade = (x / 2 + y / 2) % 2 ? 256 : 160;
      uint32_t r = uint32_t(60 + 5 * x) * shade / 256, g = uint32_t(200 - 3 * y) * shade / 256, b = 80 * shade / 256;
      Argb(picture)[y * 32 + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  BitmapPtr compound = MakeBitmap(BK_NONE, 0, 0);
  // The layout is set before the conversion because ConvertFrom has no argument for it.
  compound->compound = 0x040804;  // a quarter-size INDEX8 picture and a 4-bit map
  compound->ConvertFrom(picture.get(), BK_COMPOUND, false);
  ASSERT_EQ(compound->kind, BK_COMPOUND);
  std::vector<uint8_t> file;
  ASSERT_TRUE(sEncodeFramedBitmap(compound.get(), file));
  BitmapPtr read = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(sReadSclBitmap(file.data(), file.size(), read.get()));
  // The picture expanded below is the one read back from the file, so the bound covers the
  // encoding as well as the conversion. The palette comparison comes first to tell a file error
  // from a conversion error.
  EXPECT_EQ(std::memcmp(read->palette, compound->palette, 2048), 0);
  BitmapPtr back = Expand(read.get());
  EXPECT_LT(Rms(back.get(), picture.get(), 0, 16), 16.0);
}

TEST_F(Convert, ResizingAndLuminance)
{
  BitmapPtr picture = TestPicture(8, 8, 1, false);
  BitmapPtr small = MakeBitmap(BK_RGB888, 4, 4);
  // The target keeps its own size and kind, and the picture is fitted to them. Going from 8 x 8 to
  // 4 x 4 must give the same pixels as Halve, of which the 64 bytes compared below are the whole
  // result.
  small->ConvertResize(picture.get(), 0x30);
  BitmapPtr halved = MakeBitmap(BK_ARGB8888, 8, 8);
  halved->Copy(picture.get());
  halved->Halve();
  BitmapPtr back = Expand(small.get());
  EXPECT_EQ(std::memcmp(back->pixels, halved->pixels, 64), 0);

  BitmapPtr alpha = MakeBitmap(BK_A8, 8, 8);
  alpha->AlphaFromLuminance(picture.get());
  for (int i = 0; i < 64; i++) {
    uint32_t c = Argb(picture)[i];
    // This is the plain mean of the channels, unlike the I8 conversion with its double weight for
    // green: pure green gives 255 / 3 = 85 here but 510 / 4 = 127 there.
    EXPECT_EQ(alpha->pixels[i], ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3) << i;
  }
}

TEST_F(Convert, FontMipsSwizzleOnce)
{
  BitmapPtr argb = MakeBitmap(BK_ARGB8888, 4, 4);
  argb->Fill(0x11223344);
  argb->BuildFontMips();
  // Red and blue change places while alpha and green stay. A second swap would undo the first, so
  // the call marks the bitmap in its flags and stops on a marked one.
  EXPECT_EQ(Argb(argb)[5], 0x11443322u);
  EXPECT_EQ(argb->flags, 1u);
  EXPECT_FATAL(argb->BuildFontMips(), "Assertion");

  // Paletted pages are rearranged, not changed: the same bytes in another
  // order.
  for (sBitmapKind kind : {BK_INDEX8, BK_INDEX4}) {
    BitmapPtr page = MakeBitmap(kind, 64, 32, 2);
    // 37 x 256 is a multiple of 256, so i * 37 alone would repeat every 256 bytes and could hide a
    // move by that distance. Adding i / 64 makes the repeats differ.
    for (int i = 0; i < page->totalBytes; i++)
      page->pixels[i] = uint8_t(i * 37 + i / 64);
    std::vector<uint8_t> before(page->pixels, page->pixels + page->totalBytes);
    page->BuildFontMips();
    std::vector<uint8_t> after(page->pixels, page->pixels + page->totalBytes);
    EXPECT_NE(after, before);
    if (kind == BK_INDEX4) {
      // Two pixels share a byte in INDEX4 and may part company when they move, so whole bytes need
      // not survive. Sorting the single nibbles still proves that no index was lost or changed.
      auto nibbles = [](std::vector<uint8_t> bytes) {
        std::vector<int> out;
        for (uint8_t b : bytes)
          out.insert(out.end(), {b & 15, b >> 4});
        std::sort(out.begin(), out.end());
        return out;
      };
      EXPECT_EQ(nibbles(after), nibbles(before));
    } else {
      // INDEX8 has one pixel to a byte, so here the sorted bytes themselves must agree, over both
      // levels.
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
