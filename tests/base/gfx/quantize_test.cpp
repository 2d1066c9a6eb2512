/*
 * Runs the median-cut, octree, hextree and neural quantisers on small made pictures and checks
 * palette and indices together. Since the order of palette entries is free, the tests look colours
 * up through the index or compare sets. FewColours gives pictures that fit the palette and must
 * survive exactly, while larger pictures are held to an error bound. The last test goes through
 * sQuantize, whose flags choose among the quantisers.
 */
#include "base/gfx/quantize.hpp"

#include "base/gfx/quantize_median.hpp"
#include "base/gfx/quantize_neural.hpp"
#include "base/gfx/quantize_tree.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"

#include <cmath>
#include <set>
#include <vector>

namespace {

using Quantize = BrokerTest;

// The index of pixel i of the top level.
int IndexAt(const BitmapPtr& b, int i)
{
  // Two pixels share a byte, the even one in the low half: 0xB3 holds 3, then 11. Rows are taken
  // as packed without gaps, which fits the even widths used here.
  if (b->kind == BK_INDEX4)
    return b->pixels[i / 2] >> (4 * (i & 1)) & 15;
  return b->pixels[i];
}

// Steps through the colours by 7 and shifts by one on each row. With 5 colours a row starts 0, 2,
// 4, 1, 3, so all of them appear. The list must not be empty, and its size must not be a multiple
// of 7, or a row would hold a single colour.
BitmapPtr FewColours(int width, int height, const std::vector<uint32_t>& colours)
{
  BitmapPtr b = MakeBitmap(BK_ARGB8888, width, height);
  for (int i = 0; i < width * height; i++)
    Argb(b)[i] = colours[size_t((i * 7 + i / width) % int(colours.size()))];
  return b;
}

enum Which { kMedian, kOctree, kHextree };

// The hextree has no dithering, so dither is ignored for it.
void Quantise(Which which, sBitmap* target, const sBitmap* source, int colours, bool dither)
{
  switch (which) {
  case kMedian:
    sQuantizeMedianCut(target, source, colours, dither);
    break;
  case kOctree:
    sQuantizeOctree(target, source, colours, dither);
    break;
  case kHextree:
    sQuantizeHextree(target, source, colours);
    break;
  }
}

TEST_F(Quantize, FewerColoursThanEntriesAreKeptExactly)
{
  // The last two colours differ by one step in red and blue, so near neighbours must not be
  // merged.
  const std::vector<uint32_t> colours = {0xFF102030, 0xFFF0E0D0, 0xFF00FF00, 0xFF808080, 0xFF7F8081};
  BitmapPtr source = FewColours(10, 6, colours);
  for (Which which : {kMedian, kOctree, kHextree}) {
    for (sBitmapKind kind : {BK_INDEX8, BK_INDEX4}) {
      BitmapPtr target = MakeBitmap(kind, 10, 6);
      Quantise(which, target.get(), source.get(), kind == BK_INDEX8 ? 256 : 16, false);
      // Equal sets also mean that the five entries hold no duplicate.
      std::set<uint32_t> used(target->palette, target->palette + colours.size());
      EXPECT_EQ(used, std::set<uint32_t>(colours.begin(), colours.end())) << which << " kind " << kind;
      // Runs to 256 for BK_INDEX4 too: unused entries are zero for both kinds.
      for (int i = int(colours.size()); i < 256; i++)
        EXPECT_EQ(target->palette[i], 0u) << which << " entry " << i;
      for (int i = 0; i < 60; i++)
        EXPECT_EQ(target->palette[IndexAt(target, i)], Argb(source)[i]) << which << " pixel " << i;
    }
  }
}

TEST_F(Quantize, OnlyTheHextreeKeepsAlphaApart)
{
  const std::vector<uint32_t> colours = {0x00336699, 0x80336699, 0xFF336699};
  BitmapPtr source = FewColours(8, 8, colours);
  BitmapPtr target = MakeBitmap(BK_INDEX8, 8, 8);
  sQuantizeHextree(target.get(), source.get(), 256);
  EXPECT_EQ(std::set<uint32_t>(target->palette, target->palette + 3), std::set<uint32_t>(colours.begin(), colours.end()));
  // The target still holds the three hextree entries, so a zero in entry 1 shows that old entries
  // are cleared. Octree and median cut ignore alpha and write one opaque colour.
  sQuantizeOctree(target.get(), source.get(), 256, false);
  EXPECT_EQ(target->palette[0], 0xFF336699u);
  EXPECT_EQ(target->palette[1], 0u);
  sQuantizeMedianCut(target.get(), source.get(), 256, false);
  EXPECT_EQ(target->palette[0], 0xFF336699u);
  EXPECT_EQ(target->palette[1], 0u);
}

TEST_F(Quantize, OctreeNeedsSixteenColours)
{
  BitmapPtr source = TestPicture(8, 8);
  BitmapPtr target = MakeBitmap(BK_INDEX4, 8, 8);
  sQuantizeOctree(target.get(), source.get(), 16, false);
  // 16 is the smallest accepted count; 15 trips the assertion.
  EXPECT_FATAL(sQuantizeOctree(target.get(), source.get(), 15, false), "Assertion");
}

TEST_F(Quantize, DitheringAFlatPaletteColourChangesNoIndex)
{
  BitmapPtr source = FewColours(16, 16, {0xFF4080C0});
  for (Which which : {kMedian, kOctree}) {
    BitmapPtr target = MakeBitmap(BK_INDEX8, 16, 16);
    // The palette holds the colour exactly, so there is no error to spread to neighbouring pixels.
    Quantise(which, target.get(), source.get(), 256, true);
    for (int i = 0; i < 256; i++)
      ASSERT_EQ(target->palette[target->pixels[i]], 0xFF4080C0u) << which << " pixel " << i;
  }
}

// Many colours in few entries: every quantiser stays near the picture, on
// every level, and reports its pool.
TEST_F(Quantize, ManyColoursStayNearThePicture)
{
  BitmapPtr source = TestPicture(32, 32, 3, false);
  struct Case {
    Which which;
    bool neural;
    const char* message;
    double bound;
  } cases[] = {
      {kMedian, false, "Preallocated 32000000 bytes for octree-nodes!\n", 12.0},
      {kOctree, false, "Preallocated 640000 bytes for octree-nodes!\n", 12.0},
      {kHextree, false, "Hextree generated\n", 12.0},
      {kMedian, true, "", 24.0},  // the net learns from a sample
  };
  for (const Case& c : cases) {
    // Otherwise a message from the case before could satisfy the search.
    app.printed.clear();
    BitmapPtr target = MakeBitmap(BK_INDEX8, 32, 32, 3);
    if (c.neural)
      sQuantizeNeural(target.get(), source.get(), 1);
    else
      Quantise(c.which, target.get(), source.get(), 256, false);
    EXPECT_NE(app.printed.find(c.message), std::string::npos) << app.printed;
    for (int l = 0; l < 3; l++) {
      sBitmapLevel from = source->Level(l), to = target->Level(l);
      double error = 0;
      for (int i = 0; i < from.width * from.height; i++) {
        // All three levels are looked up in the one palette of the target.
        uint32_t p = reinterpret_cast<uint32_t*>(from.pixels)[i], q = target->palette[to.pixels[i]];
        for (int s = 0; s < 24; s += 8) {
          double d = double(p >> s & 0xFF) - double(q >> s & 0xFF);
          error += d * d;
        }
      }
      // Root mean square over red, green and blue, without alpha. If each channel were off by 12,
      // the result would be 12 and miss the bound, since the comparison is strict.
      EXPECT_LT(std::sqrt(error / (3 * from.width * from.height)), c.bound) << c.which << c.neural << " level " << l;
    }
  }
}

TEST_F(Quantize, HextreeAndOctreeReportTheirTrees)
{
  BitmapPtr source = TestPicture(16, 16);
  BitmapPtr target = MakeBitmap(BK_INDEX8, 16, 16);
  sQuantizeHextree(target.get(), source.get(), 32);
  for (const char* part : {"Hextree generated\n", "Leafs:", "Nodes:", " KB)\n", "References:"})
    EXPECT_NE(app.printed.find(part), std::string::npos) << part;
  sQuantizeOctree(target.get(), source.get(), 32, true);
  EXPECT_NE(app.printed.find("OCT:octDummyCount: "), std::string::npos);
}

// More distinct colours than the median cut's pool holds.
TEST_F(Quantize, MedianCutTakesMoreColoursThanItsPool)
{
  BitmapPtr source = MakeBitmap(BK_ARGB8888, 800, 800);
  // An odd multiplier maps different numbers below 2^24 to different low 24 bits, so the 640000
  // pixels all have their own colour.
  for (uint32_t i = 0; i < 800 * 800; i++)
    Argb(source)[i] = 0xFF000000u | ((i * 2654435761u) & 0xFFFFFF);
  BitmapPtr target = MakeBitmap(BK_INDEX8, 800, 800);
  sQuantizeMedianCut(target.get(), source.get(), 256, false);
  // A filled last entry shows that the palette was used to its end.
  EXPECT_NE(target->palette[255], 0u);
}

TEST_F(Quantize, FlagsChooseTheQuantiser)
{
  BitmapPtr source = FewColours(4, 4, {0xFF112233, 0xFF445566});
  BitmapPtr target = MakeBitmap(BK_INDEX8, 4, 4);
  // A marker value: flags that choose no quantiser must leave it in place.
  target->Fill(0x77);
  for (uint32_t flags : {0x00u, 0x50u, 0x70u}) {
    sQuantize(target.get(), source.get(), flags);
    EXPECT_EQ(target->pixels[0], 0x77) << flags;
  }
  // 0x30 chooses the hextree and the low bit asks for dithering, which brings a warning while the
  // picture is still quantised.
  sQuantize(target.get(), source.get(), 0x31);
  EXPECT_NE(app.printed.find("WARNING: Dithering is not supported by hextree-quantization!\n"), std::string::npos);
  EXPECT_EQ(target->palette[target->pixels[1]], Argb(source)[1]);
  BitmapPtr small = MakeBitmap(BK_INDEX4, 4, 4);
  // 0x40 chooses the neural net, which falls back to median cut for a 16-colour target.
  sQuantize(small.get(), source.get(), 0x40);
  EXPECT_NE(app.printed.find("WARNING: 16 colors are not supported by neural-quantization! Using median-cut instead.\n"),
            std::string::npos);
  EXPECT_EQ(small->palette[IndexAt(small, 1)], Argb(source)[1]);
  // Luminance to alpha: black pixels with the grey level as alpha.
  sQuantize(target.get(), source.get(), 0x60);
  // 17 + 34 + 51 = 102, divided by 3 is 34, so the entry is 0x22000000.
  EXPECT_EQ(target->palette[target->pixels[0]], uint32_t((0x11 + 0x22 + 0x33) / 3) << 24);
}

}  // namespace
