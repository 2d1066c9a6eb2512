/*
 * Checks how a bitmap sizes, fills, copies and stores its pixels, from the per-kind size table to
 * the word records that Write and Read exchange. WriteRecord and ReadRecord wrap a bitmap's own
 * record as a vector of 32-bit words, so tests can build records by hand, damage single words and
 * compare the outcome. The broker test goes one layer further out and passes the same data through
 * ReadWords and WriteWords. Readers usually start as an empty BK_NONE bitmap, so kind, size and
 * pixels seen afterwards come from the record.
 */
#include "base/gfx/bitmap.hpp"

#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <cstring>
#include <vector>

namespace {

using Bitmap = BrokerTest;

// Returns the record cut to the words really written, or an empty vector if Write refuses the
// bitmap. The 1024 spare words leave room for the header and a palette of 256 entries; the writer
// takes its capacity in bytes.
std::vector<uint32_t> WriteRecord(sBitmap* b)
{
  std::vector<uint32_t> words(size_t(b->totalBytes) / 4 + 1024);
  sWordWriter out(words.data(), words.size() * 4);
  if (!b->Write(out))
    return {};
  words.resize(out.Written() / 4);
  return words;
}

// Passes on Read's verdict only: words left over behind the record go unnoticed, so a test of a
// refused record has to make sure what it is refused for.
bool ReadRecord(const std::vector<uint32_t>& words, sBitmap* b)
{
  sWordReader in(words.data(), words.size() * 4);
  return b->Read(in);
}

TEST_F(Bitmap, KindTableGivesBitsAndNames)
{
  const int bits[18] = {0, 16, 16, 16, 24, 32, 8, 8, 8, 16, 32, 16, 4, 8, 8, 4, 0, 0};
  for (int k = 0; k < 18; k++)
    EXPECT_EQ(sBitsPerPixel(k), bits[k]) << k;
  EXPECT_STREQ(sBitmapKindName(BK_ABGR1555), "ABGR1555");
  EXPECT_STREQ(sBitmapKindName(BK_COMPRESS), "COMPRESS");
  EXPECT_STREQ(sBitmapKindName(BK_COMPOUND), "NONE");
  EXPECT_STREQ(sBitmapKindName(-1), "NONE");
  // An index outside the table is fatal for the bit count, whereas the name lookup answers it with
  // "NONE".
  EXPECT_FATAL(sBitsPerPixel(18), "Assertion");
}

TEST_F(Bitmap, MipChainStopsAtTheKindsMinimum)
{
  // request is an upper limit, and 0 counts as one level. A chain ends when the shorter side
  // reaches the kind's minimum: 256x64 stops at 4x1 after 7 levels, while DXT1 stops at one 4x4
  // block. total covers the whole chain, e.g. 128 + 32 + 8 bytes.
  struct Case {
    int width, height, request, kind, total, levels;
  } cases[] = {
      {256, 64, 100, BK_ARGB8888, 4 * (256 * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 * 1), 7},
      {16, 16, 0, BK_ARGB8888, 1024, 1},
      {16, 16, 1, BK_ARGB8888, 1024, 1},
      {1, 1, 9, BK_INDEX8, 1, 1},
      {16, 16, 9, BK_DXT1, 128 + 32 + 8, 3},  // 16, 8, 4
      {8, 8, 9, BK_INDEX4, 32 + 8 + 2, 3},    // 8, 4, 2 wide
      {4, 4, 2, BK_RGB888, 48 + 12, 2},
  };
  for (const Case& c : cases) {
    // Starting at -1 makes an output that was never written show up as a mismatch.
    int total = -1, levels = -1;
    sBitmapSize(c.width, c.height, c.request, c.kind, &total, &levels);
    EXPECT_EQ(total, c.total) << c.width << "x" << c.height << " kind " << c.kind;
    EXPECT_EQ(levels, c.levels) << c.width << "x" << c.height << " kind " << c.kind;
  }
}

TEST_F(Bitmap, CreatingAgainKeepsOrDropsThePixels)
{
  BitmapPtr b = MakeBitmap(BK_ARGB8888, 8, 8, 4);
  EXPECT_EQ(b->mipLevels, 4);
  EXPECT_EQ(b->lineBytes, 32);
  Argb(b)[0] = 0x12345678;
  uint8_t* before = b->pixels;
  // Asking for the same layout again keeps the block and its contents, which the pointer and the
  // marked pixel prove.
  b->Create(BK_ARGB8888, 8, 8, 4);
  EXPECT_EQ(b->pixels, before);
  EXPECT_EQ(Argb(b)[0], 0x12345678u);
  // Another level count gives a new layout, 64 + 16 pixels of 4 bytes. The bitmap still has a
  // chain afterwards, which the refused 6x8 request below depends on.
  b->Create(BK_ARGB8888, 8, 8, 2);
  EXPECT_EQ(b->mipLevels, 2);
  EXPECT_EQ(b->totalBytes, 4 * (64 + 16));
  // A chain of levels needs power-of-two sizes for the next size.
  EXPECT_FATAL(b->Create(BK_ARGB8888, 6, 8, 1), "Assertion");
  BitmapPtr paletted = MakeBitmap(BK_INDEX4, 4, 4);
  ASSERT_NE(paletted->palette, nullptr);
  EXPECT_EQ(paletted->palette[15], 0u);
}

TEST_F(Bitmap, FillWidensTheValueToEveryByte)
{
  struct Case {
    int kind, width, height;
    uint32_t value;
    std::vector<uint8_t> bytes;  // the first bytes, then every byte repeats by the pattern
  } cases[] = {
      {BK_INDEX4, 4, 2, 0x3, {0x33, 0x33, 0x33, 0x33}},
      {BK_INDEX8, 1, 1, 0xAB, {0xAB}},               // a block shorter than a word
      {BK_INDEX8, 3, 1, 0x1234, {0x34, 0x34, 0x34}},
      {BK_RGB565, 3, 1, 0xF81F, {0x1F, 0xF8, 0x1F, 0xF8, 0x1F, 0xF8}},
      {BK_RGB888, 2, 2, 0x112233, {0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11}},
      {BK_ARGB8888, 1, 2, 0xAABBCCDD, {0xDD, 0xCC, 0xBB, 0xAA, 0xDD, 0xCC, 0xBB, 0xAA}},
  };
  for (const Case& c : cases) {
    BitmapPtr b = MakeBitmap(c.kind, c.width, c.height);
    // Only the low bits that fit a pixel count: 0x1234 fills INDEX8 with 0x34, and 0x3 fills both
    // halves of an INDEX4 byte. Three-byte pixels do not line up with words, so 12 bytes are
    // needed before their pattern meets a word boundary again.
    b->Fill(c.value);
    ASSERT_EQ(size_t(b->totalBytes), c.bytes.size()) << "kind " << c.kind;
    EXPECT_EQ(std::vector<uint8_t>(b->pixels, b->pixels + b->totalBytes), c.bytes) << "kind " << c.kind;
  }
  BitmapPtr blocks = MakeBitmap(BK_DXT1, 4, 4);
  // A block kind has no single pixel value to repeat, so filling it is fatal.
  EXPECT_FATAL(blocks->Fill(0), "Assertion");
}

TEST_F(Bitmap, CopyTakesEveryLevelAndThePalette)
{
  BitmapPtr source = MakeBitmap(BK_INDEX8, 8, 8, 4);
  // The pattern runs through all 64 + 16 + 4 + 1 bytes, so a copy of the top level alone would
  // fail.
  for (int i = 0; i < source->totalBytes; i++)
    source->pixels[i] = uint8_t(i * 7);
  for (int i = 0; i < 256; i++)
    source->palette[i] = 0xFF000000u | uint32_t(i);
  source->mipFilterLevel = 2;
  source->mipFilterSwitch = 1;
  source->checksum = 99;
  BitmapPtr copy = MakeBitmap(BK_NONE, 0, 0);
  copy->Copy(source.get());
  EXPECT_EQ(copy->kind, BK_INDEX8);
  EXPECT_EQ(copy->mipLevels, 4);
  EXPECT_EQ(copy->mipFilterLevel, 2);
  EXPECT_EQ(copy->mipFilterSwitch, 1);
  EXPECT_EQ(copy->checksum, 99);
  ASSERT_EQ(copy->totalBytes, source->totalBytes);
  EXPECT_EQ(std::memcmp(copy->pixels, source->pixels, size_t(source->totalBytes)), 0);
  EXPECT_EQ(std::memcmp(copy->palette, source->palette, 1024), 0);

  // This is a plain pointer outside BitmapPtr, hence the explicit Release at the end.
  sSimpleObject* other = sNEW(sSimpleObject);
  copy->Copy(other);  // another class: nothing happens
  EXPECT_EQ(copy->kind, BK_INDEX8);
  other->Release();
}

// Every kind that has a plain record round-trips through Write and Read.
TEST_F(Bitmap, RecordRoundTripsEveryKind)
{
  for (int kind = 0; kind < BK_KIND_COUNT; kind++) {
    if (kind == BK_COMPRESS)
      continue;
    // The compound parameter gives 4 map bits, 8 index bits and a scale of 2, so the small picture
    // is 8x4. It has to be set before Create, as MakeBitmap does.
    uint32_t compound = kind == BK_COMPOUND ? 0x040802 : 0;
    BitmapPtr b = MakeBitmap(kind, 16, 8, 3, compound);
    // Adding the kind gives each kind its own pattern. Width 16 keeps the lines of the top level
    // at whole words even with 3 bytes per pixel.
    for (int i = 0; i < b->totalBytes; i++)
      b->pixels[i] = uint8_t(i * 13 + kind);
    for (int i = 0; i < b->PaletteWords(); i++)
      b->palette[i] = uint32_t(i) * 0x01020304u;
    b->mipFilterLevel = 5;
    b->mipFilterSwitch = 1;
    b->flags = 1;
    std::vector<uint32_t> words = WriteRecord(b.get());
    ASSERT_FALSE(words.empty()) << "kind " << kind;
    BitmapPtr back = MakeBitmap(BK_NONE, 0, 0);
    ASSERT_TRUE(ReadRecord(words, back.get())) << "kind " << kind;
    EXPECT_EQ(back->kind, kind);
    EXPECT_EQ(back->width, 16);
    EXPECT_EQ(back->height, 8);
    // Compared with the source rather than with 3, because a kind may stop earlier: DXT1 has only
    // 16x8 and 8x4.
    EXPECT_EQ(back->mipLevels, b->mipLevels);
    EXPECT_EQ(back->mipFilterLevel, 5);
    EXPECT_EQ(back->mipFilterSwitch, 1);
    EXPECT_EQ(back->flags, 1u);
    EXPECT_EQ(back->compound, compound);
    ASSERT_EQ(back->totalBytes, b->totalBytes);
    EXPECT_EQ(std::memcmp(back->pixels, b->pixels, size_t(b->totalBytes)), 0) << "kind " << kind;
    if (b->palette) {
      EXPECT_EQ(std::memcmp(back->palette, b->palette, size_t(b->PaletteWords()) * 4), 0) << "kind " << kind;
    }
  }
}

TEST_F(Bitmap, PackedKindKeepsItsBlock)
{
  // A version-3 record of a COMPRESS bitmap: the block is taken as it is.
  std::vector<uint32_t> words = {3, 0, 4, 4, 0, BK_COMPRESS, 1, 16, 0, 10, 0, 0, 0, 0, 0, 0, 2, 0, 0x0000BBAA};
  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(ReadRecord(words, b.get()));
  // Ten bytes occupy three words, so the last two bytes are padding. Byte 8 is the low byte of
  // 0x0000BBAA, and writing the bitmap again must reproduce the zero padding too.
  EXPECT_EQ(b->totalBytes, 10);
  EXPECT_EQ(b->pixels[8], 0xAA);
  std::vector<uint32_t> again = WriteRecord(b.get());
  EXPECT_EQ(again, words);
}

TEST_F(Bitmap, RecordsThatAreNotAcceptedGiveFalse)
{
  // Version 1 of a 4x2 INDEX8 picture: exactly 256 palette words.
  std::vector<uint32_t> v1 = {1, 0, 4, 2, 4, BK_INDEX8, 0};
  // A version 1 header is seven words long and has no palette count, so the reader must take the
  // 256 entries from the kind alone.
  for (int i = 0; i < 256; i++)
    v1.push_back(0xFF000000u | uint32_t(i));
  v1.push_back(0x03020100);
  v1.push_back(0x07060504);
  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(ReadRecord(v1, b.get()));
  EXPECT_EQ(b->palette[255], 0xFF0000FFu);
  EXPECT_EQ(b->pixels[7], 7);

  std::vector<uint32_t> v3 = WriteRecord(MakeBitmap(BK_ARGB8888, 2, 2).get());
  ASSERT_EQ(v3.size(), 16u + 4);
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"version 4", 0, 4},
      {"word 1 set", 1, 1},
      {"version 2 with word 11 set", 11, 5},  // also sets the version below
      {"line bytes", 4, 12},
      {"kind 18", 5, 18},
      {"total bytes", 9, 12},
      {"palette words without palette", 10, 1},
      {"word 13 set", 13, 1},
      {"width too large", 2, 100000},
      {"negative levels", 6, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy of a good record, so exactly one rule is broken at a time.
    // Word 11 is the exception: its rule is tested for version 2, so the version changes with it.
    std::vector<uint32_t> bad = v3;
    bad[c.word] = c.value;
    if (c.word == 11)
      bad[0] = 2;
    BitmapPtr r = MakeBitmap(BK_NONE, 0, 0);
    EXPECT_FALSE(ReadRecord(bad, r.get())) << c.what;
  }
  // Cut short: the pixels are not all there.
  std::vector<uint32_t> cut(v3.begin(), v3.end() - 1);
  EXPECT_FALSE(ReadRecord(cut, b.get()));
  // Lines that are not whole words are refused by both sides.
  BitmapPtr odd = MakeBitmap(BK_RGB888, 6, 2);
  // Six pixels of 3 bytes make an 18-byte line, which is not a multiple of 4, although the total
  // of 36 is.
  EXPECT_TRUE(WriteRecord(odd.get()).empty());
  std::vector<uint32_t> oddRecord = {3, 0, 6, 2, 18, BK_RGB888, 1, 16, 0, 36, 0, 0, 0, 0, 0, 0};
  // The nine pixel words are supplied, so the record is not refused for being too short. The 300
  // extra words for the palette case below serve the same purpose.
  oddRecord.resize(oddRecord.size() + 9);
  EXPECT_FALSE(ReadRecord(oddRecord, b.get()));
  // A palette count beyond the palette.
  std::vector<uint32_t> index4 = WriteRecord(MakeBitmap(BK_INDEX4, 8, 2).get());
  index4[10] = 257;
  index4.resize(index4.size() + 300);
  EXPECT_FALSE(ReadRecord(index4, b.get()));
}

TEST_F(Bitmap, SingleBitmapFrameAndBrokerStreams)
{
  // Between the two codes stands a version 1 record of a 1x1 picture with 4 bytes per line. The
  // closing code is required: replacing it with 0 makes the read fail.
  std::vector<uint32_t> framed = {sMakeCode("BMAP"), 1, 0, 1, 1, 4, BK_ARGB8888, 0, 0xFF102030, sMakeCode("bmap")};
  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(ReadRecord(framed, b.get()));
  EXPECT_EQ(Argb(b)[0], 0xFF102030u);
  framed.back() = 0;
  EXPECT_FALSE(ReadRecord(framed, b.get()));

  // Through the broker: a bare record behind 'BMAP', and a bitmap in an
  // object stream.
  BitmapPtr source = TestPicture(4, 4, 3);
  std::vector<uint32_t> bare = WriteRecord(source.get());
  bare.insert(bare.begin(), sMakeCode("BMAP"));
  sSimpleObject* read = ReadWords(bare);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetClass(), sClassCode::Bitmap);
  EXPECT_EQ(static_cast<sBitmap*>(read)->mipLevels, 3);
  read->Release();

  std::vector<uint32_t> stream = WriteWords(source.get());
  ASSERT_FALSE(stream.empty());
  sSimpleObject* root = ReadWords(stream);
  ASSERT_NE(root, nullptr);
  auto* copy = static_cast<sBitmap*>(root);
  EXPECT_EQ(std::memcmp(copy->pixels, source->pixels, size_t(source->totalBytes)), 0);
  root->Release();
}

TEST_F(Bitmap, CompoundLayoutFollowsItsParameter)
{
  sCompoundLayout layout;
  // Byte by byte the parameter means 4 map bits, 8 index bits and scale 4, so 64x32 shrinks to
  // 16x8. The map takes 64 * 32 / 2 = 1024 bytes on its top level.
  ASSERT_TRUE(sCompoundLayoutOf(0x040804, 64, 32, 100, &layout));
  EXPECT_EQ(layout.smallKind, BK_INDEX8);
  EXPECT_EQ(layout.smallWidth, 16);
  EXPECT_EQ(layout.smallHeight, 8);
  EXPECT_EQ(layout.mapLevels, 6);  // 64x32 down to 2x1
  EXPECT_EQ(layout.mapBytes, 1024 + 256 + 64 + 16 + 4 + 1);
  EXPECT_EQ(layout.smallLevels, 4);  // 16x8 down to 2x1
  EXPECT_FALSE(sCompoundLayoutOf(0x040800, 64, 32, 1, &layout));  // no scale
  EXPECT_FALSE(sCompoundLayoutOf(0x040604, 64, 32, 1, &layout));  // 6 index bits
  EXPECT_FALSE(sCompoundLayoutOf(0x080804, 64, 32, 1, &layout));  // 8 map bits
  // Scale 0x40 is 64, and 32 / 64 leaves no pixels. The refused calls must not disturb the layout,
  // because its byte counts are used again below.
  EXPECT_FALSE(sCompoundLayoutOf(0x040840, 32, 32, 1, &layout));  // empty small picture

  BitmapPtr b = MakeBitmap(BK_COMPOUND, 64, 32, 100, 0x040804);
  EXPECT_EQ(b->mipLevels, 6);
  EXPECT_EQ(b->totalBytes, layout.smallBytes + layout.mapBytes);
  b->compound = 0;
  EXPECT_FATAL(b->Create(BK_COMPOUND, 64, 32, 1), "Assertion");
}

}  // namespace
