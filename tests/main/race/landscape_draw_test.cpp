// The landscape's drawing: which tiles a view draws at which level, that
// the drawn surface has no cracks where tiles meet and does not jump while
// the camera moves, that tile vertices sit on the level's heights, the
// landscape material's record, and a frame drawn headless: sky above the
// horizon, terrain below with no holes.
#include "main/race/landscape.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/level_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kSamples = Landscape::kTileSamples;
using Vertices = std::vector<Landscape::TileVertex>;

// A landscape of width x depth cells whose heights come from `height`
// (grid units), shaded 215; every tile at every level.
template <class F>
void Build(Landscape& land, int width, int depth, F height, const uint8_t* lodMap = nullptr)
{
  land.Create(width, depth, 2.0f);
  land.BuildTiles(lodMap);
  for (int z = 0; z <= depth; z++)
    for (int x = 0; x <= width; x++) {
      Landscape::GridVertex& v = land.Vertices()[z * (width + 1) + x];
      v.height = height(x, z);
      v.a = v.b = 20;  // shade 215
    }
  land.FillTiles(0, 0, width, depth);
  land.FreeVertices();
}

// Rough ground: a hash of the grid point, +-1000 grid units (16 m), so
// that a missing blend shows as a jump of metres.
int Rough(int x, int z)
{
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return int(h % 2001u) - 1000;
}

// A camera high above the point looking straight down, wide enough to see
// the whole grid: the selection then goes by distance alone.
sViewport TopView(float x, float z)
{
  sViewport view;
  view.Init();
  view.rotation.m[0][0] = 1, view.rotation.m[0][1] = 0, view.rotation.m[0][2] = 0;
  view.rotation.m[1][0] = 0, view.rotation.m[1][1] = 0, view.rotation.m[1][2] = -1;
  view.rotation.m[2][0] = 0, view.rotation.m[2][1] = 1, view.rotation.m[2][2] = 0;
  view.position = sFVector{x, 20000.0f, z};
  view.nearPlane = 1.0f;
  view.farPlane = 100000.0f;
  view.zoomX = view.zoomY = 0.1f;
  return view;
}

// The drawn tiles' vertices, by drawn index.
std::vector<Vertices> AllVertices(const Landscape& land)
{
  std::vector<Vertices> all(size_t(land.DrawnCount()), Vertices(kSamples * kSamples));
  for (int i = 0; i < land.DrawnCount(); i++)
    land.BuildTileVertices(land.Drawn(i), all[size_t(i)].data());
  return all;
}

// The index of the drawn tile that covers a finest tile.
int DrawnAt(const Landscape& land, int tx, int tz)
{
  uint16_t lod = land.LodAt(tx, tz);
  if (lod == Landscape::kNoLod)
    return -1;
  int level = lod & 0xFF;
  for (int i = 0; i < land.DrawnCount(); i++) {
    const Landscape::DrawEntry& e = land.Drawn(i);
    if (e.level == level && e.tx == (tx >> level) && e.tz == (tz >> level))
      return i;
  }
  return -1;
}

// The height of a drawn tile's surface at grid point (gx, gz) inside or on
// the border of the tile: its two triangles per cell, split along the
// diagonal the draw lists use (vertex (c, r) to (c + 1, r + 1), rows from
// the far edge).
float Surface(const Landscape::DrawEntry& e, const Vertices& v, double gx, double gz)
{
  double step = double(1 << e.level);
  double fx = (gx - double(e.tx * 8 << e.level)) / step;
  double fr = double(kSamples - 1) - (gz - double(e.tz * 8 << e.level)) / step;
  int c = std::clamp(int(std::floor(fx)), 0, kSamples - 2);
  int r = std::clamp(int(std::floor(fr)), 0, kSamples - 2);
  double a = fx - c, b = fr - r;
  auto y = [&](int cc, int rr) { return double(v[size_t(rr * kSamples + cc)].y); };
  if (a >= b)  // the triangle (c, r), (c + 1, r), (c + 1, r + 1)
    return float(y(c, r) + a * (y(c + 1, r) - y(c, r)) + b * (y(c + 1, r + 1) - y(c + 1, r)));
  return float(y(c, r) + b * (y(c, r + 1) - y(c, r)) + a * (y(c + 1, r + 1) - y(c, r + 1)));
}

float SurfaceAt(const Landscape& land, const std::vector<Vertices>& all, double gx, double gz)
{
  int tx = std::min(int(gx) / 8, land.TilesAcross(0) - 1), tz = std::min(int(gz) / 8, land.TilesDeep(0) - 1);
  int i = DrawnAt(land, tx, tz);
  EXPECT_GE(i, 0);
  return i < 0 ? 0.0f : Surface(land.Drawn(i), all[size_t(i)], gx, gz);
}

class LandscapeSelect : public RaceTest {};

// Every finest tile is covered by exactly one drawn tile; a drawn tile was
// not split because it lies at or beyond the split distance (or is at the
// finest level) while its parent lay nearer; neighbours differ by at most
// one level; the tile under the camera is of level 0.
TEST_F(LandscapeSelect, LevelsFollowTheDistance)
{
  Landscape land;
  Build(land, 512, 256, [](int x, int z) { return 20 * x + 3 * z; });
  const float places[][2] = {{0, 0}, {-400, -200}, {300, 150}, {511, -255}, {-123.4f, 77.7f}};
  for (const auto& place : places) {
    SCOPED_TRACE(testing::Message() << place[0] << ", " << place[1]);
    land.SelectTiles(TopView(place[0], place[1]));
    EXPECT_EQ(land.MinimumLevel(), 0);
    const int f = land.SplitDistance();
    EXPECT_EQ(f, Landscape::kSplitDistance);
    int camX = int(std::floor((place[0] - land.OriginX()) / 2.0f * 32));
    int camZ = int(std::floor((place[1] - land.OriginZ()) / 2.0f * 32));
    auto distance = [&](int level, int tx, int tz) {
      int cx = (tx * 256 + 128) << level, cz = (tz * 256 + 128) << level;
      return std::max(std::abs(cx - camX), std::abs(cz - camZ)) >> level;
    };
    std::vector<int> cover(size_t(land.TilesAcross(0) * land.TilesDeep(0)));
    for (int i = 0; i < land.DrawnCount(); i++) {
      const Landscape::DrawEntry& e = land.Drawn(i);
      int t = distance(e.level, e.tx, e.tz);
      EXPECT_TRUE(e.level == 0 || t >= f) << "level " << int(e.level) << " t " << t;
      if (e.level < Landscape::kLevels - 1) {
        int pt = distance(e.level + 1, e.tx / 2, e.tz / 2);
        EXPECT_LT(pt, f);
        EXPECT_EQ(e.morph, 2 * std::clamp(pt - f + 64, 0, 63));
      }
      EXPECT_EQ(e.fade, e.level == 0 ? std::clamp(384 - t, 0, 255) : 0);
      for (int z = e.tz << e.level; z < (e.tz + 1) << e.level; z++)
        for (int x = e.tx << e.level; x < (e.tx + 1) << e.level; x++) {
          cover[size_t(z * land.TilesAcross(0) + x)]++;
          EXPECT_EQ(land.LodAt(x, z), e.morph << 8 | e.level);
        }
    }
    for (int c : cover)
      ASSERT_EQ(c, 1);
    for (int tz = 0; tz < land.TilesDeep(0); tz++)
      for (int tx = 0; tx + 1 < land.TilesAcross(0); tx++) {
        EXPECT_LE(std::abs((land.LodAt(tx, tz) & 0xFF) - (land.LodAt(tx + 1, tz) & 0xFF)), 1);
        if (tz + 1 < land.TilesDeep(0)) {
          EXPECT_LE(std::abs((land.LodAt(tx, tz) & 0xFF) - (land.LodAt(tx, tz + 1) & 0xFF)), 1);
        }
      }
    int ctx = std::clamp(camX / 256, 0, land.TilesAcross(0) - 1), ctz = std::clamp(camZ / 256, 0, land.TilesDeep(0) - 1);
    EXPECT_EQ(land.LodAt(ctx, ctz) & 0xFF, 0);
    // Coarse tiles far off.
    int coarsest = 0;
    for (int i = 0; i < land.DrawnCount(); i++)
      coarsest = std::max(coarsest, int(land.Drawn(i).level));
    EXPECT_GE(coarsest, 3);
  }
}

// Tiles of levels 0 to 3 ask for their lightmaps, at most 64 a view, the
// first of each branch only, with priority 7 - level; a camera far off the
// grid selects no finest tiles and overflows nothing.
TEST_F(LandscapeSelect, LightmapRequests)
{
  Landscape land;
  Build(land, 2048, 1024, [](int x, int z) { return x - z; });
  land.SelectTiles(TopView(10.0f, -20.0f));
  ASSERT_GT(land.LightmapRequestCount(), 10);
  EXPECT_LE(land.LightmapRequestCount(), Landscape::kMaxLightmapRequests);
  for (int i = 0; i < land.LightmapRequestCount(); i++) {
    const Landscape::LightmapRequest& r = land.LightmapRequestAt(i);
    EXPECT_LE(r.level, 3);
    EXPECT_EQ(r.priority, 7 - r.level);
    for (int j = 0; j < land.LightmapRequestCount(); j++) {
      const Landscape::LightmapRequest& q = land.LightmapRequestAt(j);
      if (j != i && q.level > r.level) {
        EXPECT_FALSE((r.tx >> (q.level - r.level)) == q.tx && (r.tz >> (q.level - r.level)) == q.tz);
      }
    }
  }
  land.SelectTiles(TopView(3e12f, -3e12f));
  for (int i = 0; i < land.DrawnCount(); i++)
    EXPECT_GT(land.Drawn(i).level, 0);
}

// The wide split doubles the reach of each level and zoom widens it more;
// a view that looks away from the grid draws nothing.
TEST_F(LandscapeSelect, SplitDistanceAndFrustum)
{
  Landscape land;
  Build(land, 512, 256, [](int, int) { return 0; });
  sViewport view = TopView(0, 0);
  land.SelectTiles(view);
  int normal = land.DrawnCount();
  land.SetWideSplit(true);
  land.SelectTiles(view);
  EXPECT_EQ(land.SplitDistance(), Landscape::kWideSplitDistance);
  EXPECT_GT(land.DrawnCount(), normal);
  land.SetWideSplit(false);
  view.zoomX = 5.0f;
  land.SelectTiles(view);
  EXPECT_EQ(land.SplitDistance(), Landscape::kSplitDistance * 2);
  view = TopView(0, 0);
  view.rotation.m[1][2] = 1, view.rotation.m[2][1] = -1;  // looking up
  land.SelectTiles(view);
  EXPECT_EQ(land.DrawnCount(), 0);
  EXPECT_EQ(land.LodAt(0, 0), Landscape::kNoLod);
}

// Without level-0 heights under the camera the finest level drawn there is
// level 1, and no hole is reported.
TEST_F(LandscapeSelect, MissingFinestTileUnderTheCamera)
{
  Landscape land;
  // One map byte per 2 x 2 finest tiles: 64 x 32 finest tiles here.
  std::vector<uint8_t> map(32 * 16, 0);
  map[8 * 32 + 16] = 1;  // finest tiles 32..33 x 16..17, around the centre
  Build(land, 512, 256, [](int x, int) { return x; }, map.data());
  ASSERT_EQ(land.TileAt(0, 32, 16)->data, nullptr);
  land.SelectTiles(TopView(1.0f, 1.0f));
  EXPECT_EQ(land.MinimumLevel(), 1);
  EXPECT_EQ(land.LodAt(32, 16) & 0xFF, 1);
  EXPECT_EQ(app.printed.find("Whole"), std::string::npos);
}

// A tile whose parent says finer heights exist but that holds none (a
// damaged tile block) is reported once in the view and left out; the
// debug colouring paints each level in its own colour.
TEST_F(LandscapeSelect, HoleIsReportedAndSkipped)
{
  Landscape land;
  Build(land, 512, 256, [](int x, int z) { return x + z; });
  std::vector<uint32_t> words(1 << 20);
  sWordWriter out(words.data(), words.size() * 4);
  ASSERT_TRUE(land.WriteTiles(out));
  words.resize(out.Written() / 4);
  // Level 0 tile (40, 10) loses its heights: its present word goes to 0
  // and its 82 words of heights leave the block.
  int tiles = 0;
  for (int level = 0; level < Landscape::kLevels; level++)
    tiles += land.TilesAcross(level) * land.TilesDeep(level);
  const int index = 10 * land.TilesAcross(0) + 40;
  words[size_t(2 + 4 * index + 3)] = 0;
  auto data = words.begin() + 2 + 4 * tiles + 82 * index;
  words.erase(data, data + 82);
  sWordReader in(words.data(), words.size() * 4);
  const char* fault = nullptr;
  ASSERT_TRUE(land.ReadTiles(in, fault)) << fault;
  ASSERT_EQ(land.TileAt(0, 40, 10)->data, nullptr);
  ASSERT_EQ(land.TileAt(1, 20, 5)->finerPresent, 1);

  // The camera over the neighbouring tile.
  float x = land.OriginX() + 16.0f * 41.5f, z = land.OriginZ() + 16.0f * 10.5f;
  land.SelectTiles(TopView(x, z));
  EXPECT_EQ(CountOf(app.printed, "!!! Whole in LandScape -> let ZORVA fix it !!!\n"), 1);
  EXPECT_EQ(land.LodAt(40, 10), Landscape::kNoLod);
  EXPECT_EQ(land.LodAt(41, 10) & 0xFF, 0);
  land.SelectTiles(TopView(x, z));
  EXPECT_EQ(CountOf(app.printed, "Whole"), 2) << "once a view";

  land.SetDebugColours(true);
  Vertices v(kSamples * kSamples);
  for (int i = 0; i < land.DrawnCount(); i++) {
    land.BuildTileVertices(land.Drawn(i), v.data());
    const uint32_t kColours[] = {0xFF7F0000, 0xFF007F00, 0xFF7F7F00, 0xFF00007F, 0xFF7F007F, 0xFF007F7F};
    ASSERT_EQ(v[40].colour, kColours[land.Drawn(i).level]);
  }
}

// Along every edge a drawn tile shares with another, its vertices lie on
// the other tile's surface: no cracks, at equal levels and at level changes.
TEST_F(LandscapeSelect, TileEdgesMeetWithoutCracks)
{
  Landscape land;
  Build(land, 512, 256, Rough);
  const float places[][2] = {{0, 0}, {-300.5f, 20.25f}, {250, -180}};
  for (const auto& place : places) {
    SCOPED_TRACE(testing::Message() << place[0] << ", " << place[1]);
    land.SelectTiles(TopView(place[0], place[1]));
    std::vector<Vertices> all = AllVertices(land);
    int checked = 0, levelChanges = 0;
    for (int i = 0; i < land.DrawnCount(); i++) {
      const Landscape::DrawEntry& e = land.Drawn(i);
      int step = 1 << e.level;
      for (int r = 0; r < kSamples; r++)
        for (int c = 0; c < kSamples; c++) {
          if (r != 0 && r != kSamples - 1 && c != 0 && c != kSamples - 1)
            continue;
          int gx = (e.tx * 8 + c) * step, gz = (e.tz * 8 + kSamples - 1 - r) * step;
          // The finest tiles touching the vertex on every side.
          for (int dz = -1; dz <= 0; dz++)
            for (int dx = -1; dx <= 0; dx++) {
              int tx = gx / 8 + dx, tz = gz / 8 + dz;
              if (gx % 8 != 0 && dx == -1)
                continue;
              if (gz % 8 != 0 && dz == -1)
                continue;
              if (tx < 0 || tz < 0 || tx >= land.TilesAcross(0) || tz >= land.TilesDeep(0))
                continue;
              int j = DrawnAt(land, tx, tz);
              ASSERT_GE(j, 0);
              if (j == i)
                continue;
              float other = Surface(land.Drawn(j), all[size_t(j)], gx, gz);
              ASSERT_NEAR(all[size_t(i)][size_t(r * kSamples + c)].y, other, 1e-3f)
                  << "tile " << i << " level " << int(e.level) << " against level " << int(land.Drawn(j).level);
              checked++;
              levelChanges += land.Drawn(j).level != e.level;
            }
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(levelChanges, 50);
  }
}

// The camera glides in small steps across several level changes: the drawn
// surface under fixed points moves a little each step, never by the metres
// a tile swap without the blend would show.
TEST_F(LandscapeSelect, SurfaceDoesNotJumpWhileTheCameraMoves)
{
  Landscape land;
  Build(land, 512, 256, Rough);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 400; i++)
    points.push_back({3.0 + i * 1.2345, 40.0 + (i * 37 % 180)});
  std::vector<float> before;
  float largest = 0;
  for (int s = 0; s <= 600; s++) {
    float x = -200.0f + 0.1f * float(s);
    land.SelectTiles(TopView(x, -100.0f));
    std::vector<Vertices> all = AllVertices(land);
    std::vector<float> now;
    for (auto [gx, gz] : points)
      now.push_back(SurfaceAt(land, all, gx, gz));
    if (!before.empty())
      for (size_t i = 0; i < now.size(); i++)
        largest = std::max(largest, std::abs(now[i] - before[i]));
    before = now;
  }
  // A swap without the blend moves points by up to 16 m here.
  EXPECT_LT(largest, 1.0f);
}

// ---------------------------------------------------------------- generated level

class LandscapeLevel : public RaceTest {};

// The corners of the drawn tiles sit on the level's heights, at the grid
// positions of their tile.
TEST_F(LandscapeLevel, TileCornersSitOnTheLevelHeights)
{
  Landscape land;
  LevelData level;
  LevelGeneratorOptions options;
  options.width = 512;
  options.depth = 256;
  GenerateLevel(options, land, level);
  land.SelectTiles(TopView(-100.0f, 30.0f));
  ASSERT_GT(land.DrawnCount(), 0);
  Vertices v(kSamples * kSamples);
  int checked = 0;
  for (int i = 0; i < land.DrawnCount(); i++) {
    const Landscape::DrawEntry& e = land.Drawn(i);
    land.BuildTileVertices(e, v.data());
    float size = 2.0f * float(8 << e.level);
    float x0 = land.OriginX() + size * e.tx, z0 = land.OriginZ() + size * e.tz;
    const int corners[4][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    for (const auto& k : corners) {
      const Landscape::TileVertex& t = v[size_t(k[1] * kSamples + k[0])];
      float x = x0 + size * float(k[0]) / 8, z = z0 + size * float(8 - k[1]) / 8;
      ASSERT_FLOAT_EQ(t.x, x);
      ASSERT_FLOAT_EQ(t.z, z);
      // The level's query holds off the outermost grid lines.
      if (std::abs(x) >= 510.0f || std::abs(z) >= 254.0f)
        continue;
      ASSERT_NEAR(t.y, level.HeightAt(sFVector{x, 0, z}), 1e-3f) << x << ", " << z;
      checked++;
    }
  }
  EXPECT_GT(checked, 100);
}

// The material's flags reach the drawing: flat shading gives every vertex
// the full shade of the colour, the wide split reaches further; its height
// scale does not move the drawn terrain off the heights.
TEST_F(LandscapeLevel, MaterialFlagsReachTheDrawing)
{
  Landscape land;
  Build(land, 512, 256, [](int x, int z) { return 5 * x + z; });
  land.SelectTiles(TopView(0, 0));
  int normal = land.DrawnCount();
  Vertices v(kSamples * kSamples);
  land.BuildTileVertices(land.Drawn(0), v.data());
  EXPECT_EQ(v[0].colour, 0x80D7D7D7u);  // alpha: the second texture's share
  LandscapeMaterial material;
  material.flatShaded = 1;
  material.wideSplit = 1;
  material.heightScale = 1.0f;
  material.colours[0] = 0xFF806040;
  land.ApplyMaterial(&material);
  land.SelectTiles(TopView(0, 0));
  EXPECT_GT(land.DrawnCount(), normal);
  land.BuildTileVertices(land.Drawn(0), v.data());
  EXPECT_EQ(v[0].colour, 0x80FFBF7Fu);
  EXPECT_FLOAT_EQ(v[0].y, land.TileHeightAt(v[0].x, v[0].z));
}

// A written record reads back whole; older versions without the flag word,
// the word after the parameters and the colours.
TEST_F(LandscapeLevel, MaterialRecordVersions)
{
  LandscapeMaterial written;
  written.heightScale = 0.02f;
  written.parameters[2] = 300.0f;
  written.word = 5;
  written.shading = 9;
  written.repeats[3] = 6.0f;
  written.colours[0] = 0xFF112233;
  written.noReferences = 1;
  std::vector<uint32_t> words(64);
  sWordWriter out(words.data(), words.size() * 4);
  ASSERT_TRUE(written.Write(out));
  ASSERT_EQ(out.Written() / 4, 17u);
  EXPECT_EQ(words[0], 7u);
  LandscapeMaterial read;
  sWordReader in(words.data(), out.Written());
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.heightScale, 0.02f);
  EXPECT_EQ(read.parameters[2], 300.0f);
  EXPECT_EQ(read.word, 5u);
  EXPECT_EQ(read.shading, 9u);
  EXPECT_EQ(read.repeats[3], 6.0f);
  EXPECT_EQ(read.colours[0], 0xFF112233u);
  EXPECT_EQ(read.colours[1], 0xFF7F7F7Fu);

  // Version 5: no flag, no references, no word after the parameters, no
  // colours; the reader keeps the defaults there.
  std::vector<uint32_t> v5 = {5, 0x3C83126F /* 0.016 */, 0x40000000, 1, 2, 3, 4, 5, 7, 0, 0, 0, 0};
  LandscapeMaterial old;
  old.colours[0] = 0;
  sWordReader in5(v5.data(), v5.size() * 4);
  ASSERT_TRUE(old.Read(in5));
  EXPECT_EQ(old.shading, 7u);
  EXPECT_EQ(old.word, 0u);
  EXPECT_EQ(old.colours[0], 0xFF7F7F7Fu);
  EXPECT_EQ(old.noReferences, 1);

  // Version 4 holds eight references; all absent here. A version outside
  // 4..7 and a short record fail.
  std::vector<uint32_t> v4 = {4};
  for (int i = 0; i < 8; i++)
    v4.push_back(0xFFFFFFFF);
  v4.insert(v4.end(), {0x3C83126F, 0x40000000, 1, 2, 3, 4, 5, 7, 0, 0, 0, 0});
  sWordReader in4(v4.data(), v4.size() * 4);
  EXPECT_TRUE(old.Read(in4));
  EXPECT_EQ(old.noReferences, 0);
  for (uint32_t version : {3u, 8u}) {
    v4[0] = version;
    sWordReader bad(v4.data(), v4.size() * 4);
    EXPECT_FALSE(old.Read(bad)) << version;
  }
  v4[0] = 4;
  sWordReader shortRecord(v4.data(), (v4.size() - 1) * 4);
  EXPECT_FALSE(old.Read(shortRecord));
}

// Through an object stream the references are kept by stream index, in
// their slots: a texture in slot 1 and a bitmap as lightmap 1 come back
// there, the other slots stay empty.
TEST_F(LandscapeLevel, MaterialReferencesThroughAStream)
{
  sBrokerInstance->AddClass(sNEW(LandscapeMaterial));
  bool textures = false;  // the engine's class table may lack the texture yet
  for (int i = 0; i < sBrokerInstance->ClassCount(); i++)
    textures = textures || sBrokerInstance->ClassAt(i)->GetClass() == sClassCode::Texture;
  if (!textures)
    sBrokerInstance->AddClass(sNEW(sTexture));
  LandscapeMaterial* written = sNEW(LandscapeMaterial);
  sTexture* texture = sNEW(sTexture);
  sBitmap* bitmap = sNEW(sBitmap);
  written->SetTexture(1, texture);
  written->SetLightmap(1, bitmap);
  texture->Release();
  bitmap->Release();
  written->shading = 3;
  std::vector<uint32_t> words = WriteWords(written);
  ASSERT_FALSE(words.empty());
  written->Release();
  auto* read = dynamic_cast<LandscapeMaterial*>(ReadWords(words));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->textures[0], nullptr);
  ASSERT_NE(read->textures[1], nullptr);
  EXPECT_EQ(read->textures[1]->GetClass(), sClassCode::Texture);
  EXPECT_EQ(read->lightmaps[0], nullptr);
  ASSERT_NE(read->lightmaps[1], nullptr);
  EXPECT_EQ(read->lightmaps[1]->GetClass(), sClassCode::Bitmap);
  EXPECT_EQ(read->shading, 3u);
  LandscapeMaterial copy;
  copy.Copy(read);
  EXPECT_EQ(copy.textures[1], read->textures[1]);
  EXPECT_EQ(copy.shading, 3u);
  read->Release();
}

// ---------------------------------------------------------------- drawn

constexpr uint32_t kSky = 0xFF00FF;

class LandscapeFrame : public GfxTest {
protected:
  LandscapeFrame() { openInSetUp = false; }
};

// A camera above the slope looking level along it: sky above the horizon,
// terrain in every pixel of the lower part, across the level changes of the
// tiles in view; looking straight down the whole picture is terrain.
TEST_F(LandscapeFrame, TerrainBelowTheHorizonWithoutHoles)
{
  Open(320, 240, WF_DIRECT3D);
  Landscape land;
  LevelData level;
  LevelGeneratorOptions options;
  options.width = 512;
  options.depth = 256;
  GenerateLevel(options, land, level);
  LandscapeMaterial material;
  land.ApplyMaterial(&material);

  struct Case {
    const char* name;
    bool down;
    float x, z;
  };
  const Case cases[] = {{"level, looking along -z", false, 100.0f, 200.0f},
                        {"level, another place", false, -300.0f, 150.0f},
                        {"straight down", true, 20.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sViewport view = c.down ? TopView(c.x, c.z) : View();
    view.position = sFVector{c.x, level.HeightAt(sFVector{c.x, 0, c.z}) + (c.down ? 60.0f : 12.0f), c.z};
    view.nearPlane = 0.5f;
    view.farPlane = 5000.0f;
    view.zoomX = view.zoomY = 1.0f;
    view.clearColour = 0xFF000000 | kSky;
    engine.BeginView(view, nullptr, nullptr);
    land.SelectTiles(view);
    land.Paint(view);
    engine.EndView();
    engine.EndFrame();
    Shoot();
    ASSERT_EQ(shotWidth, 320);
    // Below the first terrain pixel of a column no sky shows through.
    int holes = 0, terrain = 0;
    for (int x = 0; x < shotWidth; x++) {
      bool ground = false;
      for (int y = 0; y < shotHeight; y++) {
        bool sky = Pixel(x, y) == kSky;
        ground = ground || !sky;
        holes += ground && sky;
        terrain += !sky;
      }
    }
    EXPECT_EQ(holes, 0);
    if (c.down) {
      EXPECT_EQ(terrain, shotWidth * shotHeight);
    } else {
      EXPECT_GT(terrain, shotWidth * shotHeight / 3);
      int sky = 0;
      for (int y = 0; y < 30; y++)
        for (int x = 0; x < shotWidth; x++)
          sky += Pixel(x, y) == kSky;
      EXPECT_EQ(sky, 30 * shotWidth);
    }
    // The picture holds level changes.
    int lowest = 9, highest = -1;
    for (int i = 0; i < land.DrawnCount(); i++) {
      lowest = std::min(lowest, int(land.Drawn(i).level));
      highest = std::max(highest, int(land.Drawn(i).level));
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_GE(highest, c.down ? 1 : 2);
  }
}

}  // namespace
