// The landscape's heights: the tile block written and read back, heights
// from coarser levels where the finest has none, the grid's edges, the
// shading bytes, and damaged blocks that fail without keeping a tile.
#include "main/race/landscape.hpp"

#include "tests/support/harness.hpp"

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kDepth = 32;

using Words = std::vector<uint32_t>;

int HeightOf(int x, int z) { return 40 * x - 25 * z + x * x; }

// A small landscape: heights from HeightOf, shading a = x % 7, b = z % 5,
// tile levels from the map (null: every level everywhere).
void Build(Landscape& land, const uint8_t* lodMap)
{
  land.Create(kWidth, kDepth, 2.0f);
  land.BuildTiles(lodMap);
  for (int z = 0; z <= kDepth; z++)
    for (int x = 0; x <= kWidth; x++) {
      Landscape::GridVertex& v = land.Vertices()[z * (kWidth + 1) + x];
      v.height = HeightOf(x, z);
      v.a = uint8_t(x % 7);
      v.b = uint8_t(z % 5);
    }
  land.FillTiles(0, 0, kWidth, kDepth);
  land.FreeVertices();
}

Words Write(const Landscape& land)
{
  Words words(200000);
  sWordWriter out(words.data(), words.size() * 4);
  EXPECT_TRUE(land.WriteTiles(out));
  words.resize(out.Written() / 4);
  return words;
}

float Grid(int x, int z) { return float(HeightOf(x, z)) * Landscape::kHeightScale; }

// Map of the 64 x 32 landscape: 4 x 2 bytes, one per 2 x 2 finest tiles.
// The second byte has no level-0 tiles, the third starts at level 2.
const uint8_t kMap[8] = {0, 1, 2, 0, 0, 0, 0, 0};

TEST(Landscape, TileBlockReadsBackWordForWord)
{
  Landscape land;
  Build(land, kMap);
  Words words = Write(land);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), Landscape::kBlockWord);
  EXPECT_EQ(words[1], Landscape::kBlockVersion);
  EXPECT_EQ(words.back(), Landscape::kBlockWord);

  Landscape read;
  read.Create(kWidth, kDepth, 2.0f);
  sWordReader in(words.data(), words.size() * 4);
  const char* fault = "unset";
  ASSERT_TRUE(read.ReadTiles(in, fault));
  EXPECT_EQ(fault, nullptr);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Write(read), words);
  for (int z = 0; z <= kDepth; z++)
    for (int x = 0; x <= kWidth; x++)
      ASSERT_EQ(read.GridHeight(x, z), land.GridHeight(x, z)) << x << "," << z;
  // Tile origins and spacing come from the landscape, not the file.
  const Landscape::Tile* tile = read.TileAt(1, 1, 0);
  ASSERT_NE(tile->data, nullptr);
  EXPECT_EQ(tile->data->originX, -64.0f + 2.0f * 16.0f);
  EXPECT_EQ(tile->data->size, 4.0f);
}

TEST(Landscape, MissingFineTilesFallBackToCoarserLevels)
{
  Landscape land;
  Build(land, kMap);
  // Map byte 1 covers finest tiles 2 and 3 of row 0 (x 16..32, z 0..16):
  // no level-0 heights there, so level 1 blends its samples, 2 cells apart.
  EXPECT_EQ(land.TileAt(0, 2, 0)->data, nullptr);
  ASSERT_NE(land.TileAt(1, 1, 0)->data, nullptr);
  EXPECT_TRUE(land.TileAt(1, 1, 0)->finerPresent == 0);
  EXPECT_FLOAT_EQ(land.GridHeight(18, 4), Grid(18, 4));
  EXPECT_FLOAT_EQ(land.GridHeight(19, 4), (Grid(18, 4) + Grid(20, 4)) * 0.5f);
  // Byte 2 starts at level 2: samples 4 cells apart.
  EXPECT_EQ(land.TileAt(1, 2, 0)->data, nullptr);
  EXPECT_FLOAT_EQ(land.GridHeight(33, 8), (Grid(32, 8) * 3.0f + Grid(36, 8)) * 0.25f);
  // Coarse tiles over refined areas say so.
  EXPECT_EQ(land.TileAt(2, 0, 0)->finerPresent, 1);
  // Everywhere else level 0 answers exactly.
  EXPECT_EQ(land.GridHeight(5, 7), Grid(5, 7));
}

TEST(Landscape, HeightsAtTheEdgesOfTheGrid)
{
  Landscape land;
  Build(land, nullptr);
  struct Case {
    float x, z, expected;
  };
  const Case cases[] = {
      {-64.0f, -32.0f, Grid(0, 0)},                  // the origin corner
      {64.0f, 32.0f, Grid(kWidth, kDepth)},          // the far corner: the last tile's last sample
      {64.0f, 0.0f, Grid(kWidth, 16)},
      {-63.0f, -32.0f, (Grid(0, 0) + Grid(1, 0)) * 0.5f},  // half a cell in
      {-64.5f, 0.0f, 0.0f},                          // off the grid
      {64.5f, 0.0f, 0.0f},
      {0.0f, 33.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(land.TileHeightAt(c.x, c.z), c.expected) << c.x << "," << c.z;
  EXPECT_EQ(land.GridHeight(-1, 0), 0.0f);
  EXPECT_EQ(land.GridHeight(0, kDepth + 1), 0.0f);
}

TEST(Landscape, SamplesKeepOffsetsAndShading)
{
  Landscape land;
  Build(land, nullptr);
  const Landscape::TileData* data = land.TileAt(0, 0, 0)->data;
  ASSERT_NE(data, nullptr);
  // Base = (min + max) / 2 of the tile's vertices.
  int lowest = HeightOf(0, 8), highest = HeightOf(8, 0);
  EXPECT_EQ(data->base, (lowest + highest) / 2);
  EXPECT_FLOAT_EQ(land.TileAt(0, 0, 0)->minHeight, float(lowest) * Landscape::kHeightScale);
  EXPECT_FLOAT_EQ(land.TileAt(0, 0, 0)->maxHeight, float(highest) * Landscape::kHeightScale);
  // weight = b * 255 / (a + b) when a + b >= 2 (else 128), shade = 255 - (a + b).
  struct Case {
    int x, z, weight, shade;
  };
  const Case cases[] = {{0, 0, 128, 255}, {1, 0, 128, 254}, {1, 1, 127, 253}, {3, 4, 145, 248}, {0, 2, 255, 253}};
  for (const Case& c : cases) {
    const Landscape::TileSample& sample = data->samples[c.z * Landscape::kTileSamples + c.x];
    EXPECT_EQ(sample.weight, c.weight) << c.x << "," << c.z;
    EXPECT_EQ(sample.shade, c.shade) << c.x << "," << c.z;
    EXPECT_EQ(sample.offset, HeightOf(c.x, c.z) - data->base);
  }
}

TEST(Landscape, DamagedBlocksFailAndKeepNoTile)
{
  Landscape source;
  Build(source, kMap);
  const Words good = Write(source);
  struct Case {
    const char* what;
    size_t keep;             // words kept from the start
    int changed;             // index of a word changed, -1 none
    const char* fault;
  };
  const Case cases[] = {
      {"empty", 0, -1, "landscape block start"},
      {"wrong first word", good.size(), 0, "landscape block start"},
      {"cut in the tile table", 20, -1, "landscape tile table"},
      {"cut in the heights", good.size() - 100, -1, "landscape tile heights"},
      {"without the end word", good.size() - 1, -1, "landscape tile heights"},
      {"wrong end word", good.size(), int(good.size()) - 1, "landscape block end"},
  };
  for (const Case& c : cases) {
    Words words(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
    if (c.changed >= 0)
      words[size_t(c.changed)] ^= 0x10u;
    Landscape land;
    Build(land, nullptr);
    sWordReader in(words.data(), words.size() * 4);
    const char* fault = nullptr;
    EXPECT_FALSE(land.ReadTiles(in, fault)) << c.what;
    EXPECT_STREQ(fault, c.fault) << c.what;
    EXPECT_FALSE(land.HasTiles()) << c.what;
    EXPECT_EQ(land.GridHeight(3, 3), 0.0f) << c.what;
  }
}

}  // namespace
