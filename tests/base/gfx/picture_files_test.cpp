/*
 * Checks the BMP and PIC readers and writers, and the loading and saving that picks a format from
 * the file name. Bytes built by MakeBmp, or encoder output that is then patched, go straight to
 * the readers in memory, and the tests compare pixels, palettes, printed text and fatal errors.
 * The last test goes through the disk: it packs encoded files into an archive, opens it, loads by
 * name, then saves and reads back. Open archives outlive a test, so the fixture closes them before
 * and after each one.
 */
#include "base/gfx/picture_files.hpp"

#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class PictureFiles : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    // An archive still open from earlier could answer a name that a test expects to be missing.
    ClosePackFiles();
  }
  void TearDown() override
  {
    // Closed while the base fixture is still up, so that teardown undoes set-up in reverse order.
    ClosePackFiles();
    BrokerTest::TearDown();
  }
};

// Low byte first, as BMP stores its numbers; bits above 16 are dropped.
void Put16(Bytes& out, uint32_t v)
{
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
// Two little-endian halves: 0x12345678 becomes 78 56 34 12. A negative height passed as uint32_t
// keeps its two's complement bits, so -2 becomes FE FF FF FF.
void Put32(Bytes& out, uint32_t v)
{
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A hand-made BMP: `rows` are the stored rows in file order, each padded
// here; `gap` bytes lie between the palette and the pixels.
Bytes MakeBmp(int depth, int width, int height, const std::vector<uint32_t>& palette, uint32_t colourCount,
              const std::vector<Bytes>& rows, int gap = 0)
{
  Bytes out = {'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header, and each palette entry takes 4
  // bytes. With 256 entries and no gap the pixels start at 54 + 1024 = 1078.
  uint32_t dataOffset = 54 + 4 * uint32_t(palette.size()) + uint32_t(gap);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  // Width lands at byte 18 and height at byte 22, with the depth at 28; the tests below patch the
  // headers by these offsets, so the order of the writes must stay.
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, uint32_t(depth));
  // Six fields close the info header. The fifth is the colour count, where 0 stands for the full
  // palette of the depth.
  for (uint32_t field : {0u, 0u, 0u, 0u, colourCount, 0u})
    Put32(out, field);
  for (uint32_t c : palette)
    Put32(out, c);
  out.resize(out.size() + size_t(gap), 0);
  // Taken by value, because the padding changes the row.
  for (Bytes row : rows) {
    // Rounds up to a multiple of 4: 2 bytes become 4, and 4 stay 4.
    row.resize((row.size() + 3) / 4 * 4, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Starts from an empty bitmap without a kind, so kind, size and pixels seen afterwards come from
// the reader. It uses EXPECT because a function that returns a value cannot use ASSERT; the bitmap
// comes back even when the check fails.
BitmapPtr ReadBmp(const Bytes& file, bool expectOk = true)
{
  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  EXPECT_EQ(sReadBMP(file.data(), file.size(), b.get(), "test.bmp"), expectOk);
  return b;
}

TEST_F(PictureFiles, BmpRoundTripsItsKinds)
{
  // 24-bit with a width that leaves padding on every row.
  BitmapPtr picture = TestPicture(5, 3, 1, false);
  Bytes file;
  sEncodeBMP(picture.get(), file);
  // A row is 5 * 3 = 15 bytes, padded to 16.
  EXPECT_EQ(file.size(), 54u + 16 * 3);
  BitmapPtr back = ReadBmp(file);
  ASSERT_EQ(back->kind, BK_ARGB8888);
  // 60 is 5 * 3 pixels of 4 bytes, alpha included. The reader fills alpha with 0xFF, so this full
  // comparison holds only for an opaque picture.
  EXPECT_EQ(std::memcmp(back->pixels, picture->pixels, 60), 0);

  // ABGR8888 and RGB888 write the same picture.
  for (sBitmapKind kind : {BK_ABGR8888, BK_RGB888}) {
    BitmapPtr other = MakeBitmap(kind, 5, 3);
    other->CompressFromARGB(picture.get(), 0);
    Bytes again;
    sEncodeBMP(other.get(), again);
    EXPECT_EQ(again, file) << kind;
  }

  // INDEX8 keeps indices and palette; A8 and I8 get a grey palette.
  BitmapPtr index = MakeBitmap(BK_INDEX8, 6, 2);
  for (int i = 0; i < 12; i++)
    index->pixels[i] = uint8_t(i * 20);
  // The top byte is deliberately not 0xFF, so that the check below shows the reader replacing it.
  for (int i = 0; i < 256; i++)
    index->palette[i] = 0x12000000u | uint32_t(i) * 0x030507u;
  sEncodeBMP(index.get(), file);
  back = ReadBmp(file);
  ASSERT_EQ(back->kind, BK_INDEX8);
  EXPECT_EQ(std::memcmp(back->pixels, index->pixels, 12), 0);
  for (int i = 0; i < 256; i++)
    ASSERT_EQ(back->palette[i], (index->palette[i] & 0xFFFFFF) | 0xFF000000u) << i;
  BitmapPtr grey = MakeBitmap(BK_A8, 6, 2);
  std::memcpy(grey->pixels, index->pixels, 12);
  sEncodeBMP(grey.get(), file);
  back = ReadBmp(file);
  EXPECT_EQ(std::memcmp(back->pixels, index->pixels, 12), 0);
  // Entry 200 is 0xC8 in red, green and blue.
  EXPECT_EQ(back->palette[200], 0xFFC8C8C8u);

  BitmapPtr packed = MakeBitmap(BK_RGB565, 2, 2);
  EXPECT_FATAL(sEncodeBMP(packed.get(), file), "sSaveBitmap() can not save format 1 as .BMP");
}

TEST_F(PictureFiles, BmpReadsTheSmallDepthsAndTopDownRows)
{
  // 1 bit, 10 wide: the most significant bit is the leftmost pixel.
  Bytes one = MakeBmp(1, 10, 2, {0x000000, 0xFFFFFF}, 2, {{0x80, 0x40}, {0xAA, 0xC0}});
  BitmapPtr b = ReadBmp(one);
  // Stored rows run from the bottom up, so the second one comes first here: 0xAA, 0xC0 gives
  // 10101010 11, then 0x80, 0x40 gives 10000000 01. The last six bits of the second byte are
  // padding.
  const uint8_t bottomUp[20] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(b->pixels, bottomUp, 20), 0);
  EXPECT_EQ(b->palette[1], 0xFFFFFFFFu);

  // 4 bits, 3 wide, colour count 0: 16 entries, the rest 0xFF000000.
  std::vector<uint32_t> palette(16);
  for (int i = 0; i < 16; i++)
    palette[size_t(i)] = uint32_t(i) * 0x100010u;
  // The high half of a byte is the left pixel: 0x12, 0x30 is 1, 2, 3 and a spare half. This row is
  // stored first and so ends up at the bottom.
  Bytes four = MakeBmp(4, 3, 2, palette, 0, {{0x12, 0x30}, {0xFE, 0xD0}});
  b = ReadBmp(four);
  const uint8_t indices[6] = {15, 14, 13, 1, 2, 3};
  EXPECT_EQ(std::memcmp(b->pixels, indices, 6), 0);
  EXPECT_EQ(b->palette[15], 0xFFF000F0u);
  EXPECT_EQ(b->palette[16], 0xFF000000u);
  EXPECT_EQ(b->palette[255], 0xFF000000u);

  // A negative height stores the rows top-down.
  Bytes topDown = MakeBmp(8, 2, -2, std::vector<uint32_t>(256), 256, {{1, 2}, {3, 4}});
  // The reader takes the sign as row order only: the height comes back as 2, and the rows stay in
  // file order.
  b = ReadBmp(topDown);
  EXPECT_EQ(b->height, 2);
  const uint8_t order[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(b->pixels, order, 4), 0);
}

TEST_F(PictureFiles, BmpHeaderFaults)
{
  std::vector<uint32_t> palette(256);
  // These headers are odd but readable: the reader returns true and prints one line. Which line
  // depends on the depth and on the size of the gap before the pixels.
  struct Message {
    int depth;
    int gap;
    std::vector<uint32_t> palette;
    const char* text;
  } messages[] = {
      {8, 1024, palette, "8Bit bmp with corrupt header: test.bmp\n"},
      {24, 1024, {}, "24Bit bmp with palette and corrupt header: test.bmp\n"},
      {8, 12, palette, "strange bitmap format: test.bmp\n"},
  };
  for (const Message& m : messages) {
    // Cleared for each case, because the text is compared whole.
    app.printed.clear();
    Bytes file = MakeBmp(m.depth, 1, 1, m.palette, m.depth == 8 ? 256 : 0, {{7, 8, 9}}, m.gap);
    BitmapPtr b = ReadBmp(file);
    EXPECT_EQ(app.printed, m.text);
    // The gap holds zeros, so a 7 proves that the pixels were taken from behind it. It is the
    // index at 8 bits and the blue byte at 24.
    EXPECT_EQ(b->pixels[0], 7);
  }

  Bytes good = MakeBmp(24, 3, 3, {}, 0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
  } damages[] = {
      {"data offset past the end", 10, 200},
      {"width beyond the data", 18, 1000},
      {"height beyond the data", 22, 50},
      {"huge width", 18, 0x40000000},
      {"huge negative height", 22, 0x80000000},
      {"info size past the end", 14, 0xFFFFFF00},
  };
  for (const Damage& d : damages) {
    Bytes bad = good;
    std::memcpy(bad.data() + d.offset, &d.value, 4);
    ReadBmp(bad, false);
  }
  Bytes cut(good.begin(), good.end() - 1);
  ReadBmp(cut, false);
  Bytes tiny(good.begin(), good.begin() + 40);
  ReadBmp(tiny, false);

  Bytes deep = good;
  // Byte 28 is the low byte of the depth. An unknown depth is a fatal error, not a false return.
  deep[28] = 32;
  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  EXPECT_FATAL(sReadBMP(deep.data(), deep.size(), b.get(), "deep.bmp"), "sLoadBMP() unknown depth in file deep.bmp");
  Bytes notBmp = good;
  notBmp[0] = 'X';
  EXPECT_FATAL(sReadBMP(notBmp.data(), notBmp.size(), b.get(), "x.bmp"), "Assertion");
}

TEST_F(PictureFiles, PicRoundTripsAndReadsRuns)
{
  BitmapPtr picture = TestPicture(5, 3);
  Bytes file;
  sEncodePIC(picture.get(), file);
  // 104 bytes of header, two 4-byte channel packets (colour, then alpha), and 4 bytes for each of
  // the 15 pixels.
  ASSERT_EQ(file.size(), 112u + 4 * 15);
  const uint8_t head[8] = {0x53, 0x80, 0xF6, 0x34, 0x40, 0x27, 0xAE, 0x14};
  EXPECT_EQ(std::memcmp(file.data(), head, 8), 0);
  // Building a string from the pointer needs the comment at byte 8 to end in a zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 8)), "saved on mars");
  BitmapPtr back = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(sReadPIC(file.data(), file.size(), back.get(), "a.pic"));
  EXPECT_EQ(std::memcmp(back->pixels, picture->pixels, 60), 0);

  // Run-length lines: a raw run, a long run with a 16-bit count and a short
  // repeat, then the alpha values of the line the same way.
  Bytes runs(file.begin(), file.begin() + 104);
  // Width and height are 16-bit with the high byte first, unlike BMP.
  runs[92] = 0, runs[93] = 6, runs[94] = 0, runs[95] = 1;  // 6 x 1
  // In a packet the first byte is 1 when another follows, the third picks the coding (2 for runs,
  // 0 for raw), and the last selects channels: 0xE0 for colour, 0x10 for alpha.
  runs.insert(runs.end(), {1, 8, 2, 0xE0, 0, 8, 2, 0x10});
  // A count below 128 means count + 1 raw pixels, so 1 announces two. The colour runs add up to 2
  // + 3 + 1 = 6, the line's width.
  runs.insert(runs.end(), {1, 10, 20, 30, 40, 50, 60});  // two raw triples
  runs.insert(runs.end(), {128, 0, 3, 1, 2, 3});         // three times one triple
  runs.insert(runs.end(), {0, 9, 8, 7});                 // one raw triple
  // 130 - 127 = 3 repeats of 0x80, then two raw values and one more: again 6.
  runs.insert(runs.end(), {130, 0x80, 1, 0x11, 0x22, 0, 0xFF});  // alpha: 3 x 0x80 (c - 127), raw
  BitmapPtr read = MakeBitmap(BK_NONE, 0, 0);
  ASSERT_TRUE(sReadPIC(runs.data(), runs.size(), read.get(), "runs.pic"));
  // Colour and alpha have different run borders. Pixel 2 is the first of the repeated triple but
  // the last with alpha 0x80, which gives 0x80010203.
  const uint32_t expected[6] = {0x800A141E, 0x8028323C, 0x80010203, 0x11010203, 0x22010203, 0xFF090807};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Argb(read)[i], expected[i]) << i;

  // Uncompressed without an alpha packet: opaque.
  Bytes plain(file.begin(), file.begin() + 104);
  plain[92] = 0, plain[93] = 2, plain[94] = 0, plain[95] = 1;
  plain.insert(plain.end(), {0, 8, 0, 0xE0, 1, 2, 3, 4, 5, 6});
  // The bitmap still holds the 6 x 1 picture; the reader has to replace it.
  ASSERT_TRUE(sReadPIC(plain.data(), plain.size(), read.get(), "plain.pic"));
  EXPECT_EQ(Argb(read)[1], 0xFF040506u);

  struct Damage {
    const char* what;
    Bytes file;
  } damages[] = {
      {"cut short", Bytes(file.begin(), file.end() - 1)},
      {"run past the line", Bytes(runs.begin(), runs.begin() + 112)},
      {"bad magic", Bytes(file.size(), 0)},
      {"header only", Bytes(file.begin(), file.begin() + 60)},
  };
  // The first 112 bytes are header and packets; 200 then asks for 200 - 127 = 73 pixels on a line
  // of 6.
  damages[1].file.insert(damages[1].file.end(), {200, 1, 2, 3});
  for (const Damage& d : damages)
    EXPECT_FATAL(sReadPIC(d.file.data(), d.file.size(), read.get(), "bad.pic"),
                 "sLoadBitmap() Error while loading .PIC, pic not compressed ?! use photoshop! bad.pic");
}

// Loading by name through an archive, and saving by name to disk.
TEST_F(PictureFiles, LoadAndSaveChooseByExtension)
{
  BitmapPtr picture = TestPicture(4, 4, 2);
  Bytes bmp, pic, framed;
  sEncodeBMP(picture.get(), bmp);
  sEncodePIC(picture.get(), pic);
  ASSERT_TRUE(sEncodeFramedBitmap(picture.get(), framed));
  // Without its last 4 bytes the framed file must be turned down, as d.scl shows below.
  Bytes unframed(framed.begin(), framed.end() - 4);
  std::vector<uint32_t> stream = WriteWords(picture.get());
  sPackWriter writer;
  // The capital extension checks that the choice of reader ignores case.
  writer.Add("pics/a.BMP", bmp.data(), bmp.size());
  writer.Add("b.pic", pic.data(), pic.size());
  writer.Add("c.scl", framed.data(), framed.size());
  writer.Add("d.scl", unframed.data(), unframed.size());
  writer.Add("e.scl", stream.data(), stream.size() * 4);
  std::string folder = TestTempDir("pictures");
  std::string archive = folder + "/pictures.pak";
  // The archive has to be complete on disk before it is opened.
  ASSERT_TRUE(writer.Save(archive.c_str()));
  OpenPackFile(archive.c_str());

  BitmapPtr b = MakeBitmap(BK_NONE, 0, 0);
  EXPECT_TRUE(sLoadBitmp(b.get(), "pics/a.BMP"));
  EXPECT_EQ(b->width, 4);
  EXPECT_TRUE(sLoadBitmp(b.get(), "b.pic"));
  EXPECT_EQ(std::memcmp(b->pixels, picture->pixels, 64), 0);
  BitmapPtr levels = MakeBitmap(BK_NONE, 0, 0);
  EXPECT_TRUE(sLoadBitmp(levels.get(), "c.scl"));
  EXPECT_EQ(levels->mipLevels, 2);
  EXPECT_FALSE(sLoadBitmp(levels.get(), "d.scl"));
  BitmapPtr streamed = MakeBitmap(BK_NONE, 0, 0);
  // The .scl extension covers two layouts: the framed file above and this bare word stream.
  EXPECT_TRUE(sLoadBitmp(streamed.get(), "e.scl"));
  EXPECT_EQ(std::memcmp(streamed->pixels, picture->pixels, size_t(picture->totalBytes)), 0);

  // A missing file ends differently by format: false for .bmp, false with a message for .pic, a
  // fatal error for .scl.
  EXPECT_FALSE(sLoadBitmp(b.get(), "missing.bmp"));
  app.printed.clear();
  EXPECT_FALSE(sLoadBitmp(b.get(), "missing.pic"));
  EXPECT_NE(app.printed.find("could not load .PIC bitmap missing.pic"), std::string::npos);
  EXPECT_FATAL(sLoadBitmp(b.get(), "missing.scl"), "sLoadBitmap(): could not load <missing.scl>\n");
  app.printed.clear();
  EXPECT_FALSE(sLoadBitmp(b.get(), "name.tga"));
  EXPECT_EQ(app.printed, "sLoadBitmp() unknown file format <.tga>\n");
  app.printed.clear();
  // Without a dot there is no extension, even if the whole name spells one.
  EXPECT_FALSE(sLoadBitmp(b.get(), "pic"));
  EXPECT_EQ(app.printed, "sLoadBitmp() no file format in filename <pic>\n");

  // Saving: each file reads back as what was saved.
  for (const char* name : {"/s.bmp", "/s.PIC", "/s.scl", "/s.raw"}) {
    std::string path = folder + name;
    ASSERT_TRUE(picture->Save(path.c_str())) << name;
    int size = 0;
    // The loaded buffer belongs to this loop, which gives it back with sFreeMem.
    auto* data = static_cast<uint8_t*>(LoadSaveFile(path.c_str(), &size));
    ASSERT_NE(data, nullptr) << name;
    BitmapPtr read = MakeBitmap(BK_NONE, 0, 0);
    // A std::string makes the comparisons below compare text and not pointers.
    std::string n = name;
    if (n == "/s.bmp") {
      EXPECT_TRUE(sReadBMP(data, size_t(size), read.get(), name));
    }
    else if (n == "/s.PIC")
      EXPECT_TRUE(sReadPIC(data, size_t(size), read.get(), name));
    else if (n == "/s.scl")
      EXPECT_TRUE(sReadSclBitmap(data, size_t(size), read.get()));
    else
      EXPECT_EQ(size, picture->totalBytes);
    if (n == "/s.PIC" || n == "/s.scl") {
      EXPECT_EQ(std::memcmp(read->pixels, picture->pixels, 64), 0) << name;
    }
    if (n == "/s.bmp") {
      // BMP drops the alpha, so the expected pixel is made opaque. Pixel 5 lies in the second row,
      // so a wrong row order would show too.
      EXPECT_EQ(Argb(read)[5], Argb(picture)[5] | 0xFF000000u);
    }
    sFreeMem(data);
  }
  EXPECT_FATAL(picture->Save((folder + "/s.xyz").c_str()), "sLoadBitmp() unknown format");
  // A name too short to hold an extension is fatal as well.
  EXPECT_FATAL(picture->Save("ab"), "sLoadBitmp() unknown format ab");
}

}  // namespace
