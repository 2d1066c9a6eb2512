// Level data: the level file written and read back word for word, the
// courses' order in the file, damaged files that end in fatal errors naming
// the field, the companion streams, and the terrain queries.
#include "main/race/level_data.hpp"

#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "tests/main/race/race_fixture.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Words = std::vector<uint32_t>;

LevelGeneratorOptions Small()
{
  LevelGeneratorOptions options;
  options.seed = 3;
  options.width = 128;
  options.depth = 64;
  options.name = "testhill";
  return options;
}

Words LevelWords(LevelData& level)
{
  Words words(LevelData::kWriteBytes / 64);
  sWordWriter out(words.data(), words.size() * 4);
  EXPECT_TRUE(level.WriteFile(out));
  words.resize(out.Written() / 4);
  return words;
}

Words BytesToWords(const std::string& bytes)
{
  Words words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

class LevelDataTest : public RaceTest {
protected:
  void SetUp() override
  {
    RaceTest::SetUp();
    landscape_.Create(128, 64, 2.0f);
    level_.landscape = &landscape_;
  }
  void TearDown() override
  {
    level_.Release();
    generated_.Release();
    RaceTest::TearDown();
  }

  // A generated small level in memory with its strips prepared, and its
  // file's words.
  Words Generated()
  {
    GenerateLevel(Small(), generatedLand_, generated_);
    sSetRandomSeed(1);
    for (int i = 3; i >= 0; i--)
      generated_.PrepareBorders(i);
    return LevelWords(generated_);
  }
  // Index of the word after the landscape block.
  size_t AfterTiles(const Words& words) const
  {
    size_t name = 2;
    while (words[name] & 0xFF)
      name++;
    Words tiles(words.size());
    sWordWriter out(tiles.data(), tiles.size() * 4);
    EXPECT_TRUE(generatedLand_.WriteTiles(out));
    return name + 1 + out.Written() / 4;
  }
  bool Read(const Words& words)
  {
    level_.Release();
    level_.SetDefaults();
    sWordReader in(words.data(), words.size() * 4);
    return level_.ReadFile(in, "level/test.mnt");
  }

  Landscape landscape_;
  LevelData level_;
  Landscape generatedLand_;
  LevelData generated_;
};

TEST_F(LevelDataTest, SavedLevelLoadsBackWordForWord)
{
  PackLevel(Small(), "testhill_dh");
  ASSERT_TRUE(level_.Load("level/testhill_dh", 2));
  EXPECT_STREQ(level_.name, "testhill");
  EXPECT_NE(level_.mesh, nullptr);
  EXPECT_NE(level_.material, nullptr);
  const int gates[4] = {40, 42, 50, 58};
  for (int d = 0; d < 4; d++) {
    EXPECT_EQ(level_.courses[d].nodeCount, gates[d]);
    EXPECT_EQ(level_.courses[d].pointCount, 2 * gates[d]);
  }
  // Times are kept in ms, stored in seconds.
  EXPECT_FLOAT_EQ(level_.courses[0].timeA, 110000.0f);
  EXPECT_EQ(level_.flyByCount, 3);
  EXPECT_EQ(level_.viewColour, 0xFF8FB4DCu);
  // Written again, the level gives the file's very words.
  Words file = BytesToWords(ReadBytes(Folder() + "/generated0.mnt"));
  EXPECT_EQ(LevelWords(level_), file);
  // Every load quality names its own companion streams.
  EXPECT_TRUE(level_.Load("level/testhill_dh", 0));
  EXPECT_TRUE(level_.Load("level/testhill_dh", 1));
}

TEST_F(LevelDataTest, CoursesComeSlalomFirstInTheFile)
{
  Words words = Generated();
  size_t at = AfterTiles(words);
  // Slalom, giant slalom, super-G, downhill: each course starts with its
  // point count.
  for (int d = 3; d >= 0; d--) {
    ASSERT_EQ(words[at], uint32_t(generated_.courses[d].pointCount)) << d;
    // Walk the course to the next one.
    size_t points = words[at];
    at += 1 + points * 6;
    size_t nodes = words[at++];
    for (size_t n = 0; n < nodes; n++) {
      at += 8;
      for (int side = 0; side < 2; side++)
        at += 3 + 1 + 1 + (words[at + 4] + 1) * 4 + 1;
      at += 3;
      at += 1 + words[at];
    }
    at += 1 + words[at] * 4 + 3 + 1 + 2;
  }
  // Read in index order, the courses would land under the wrong disciplines.
  ASSERT_TRUE(Read(words));
  EXPECT_EQ(level_.courses[3].nodeCount, 58);
  EXPECT_EQ(level_.courses[0].nodeCount, 40);
}

TEST_F(LevelDataTest, NameTakesOneWordPerCharacterAndIsCut)
{
  Words words = Generated();
  EXPECT_EQ(words[0], LevelData::kMagic);
  EXPECT_EQ(words[1], LevelData::kVersion);
  const char* name = "testhill";
  for (size_t i = 0; i < 8; i++)
    EXPECT_EQ(words[2 + i], uint32_t(uint8_t(name[i])));
  EXPECT_EQ(words[10], 0u);
  // A name longer than the field: the first 255 characters are kept and
  // the rest of the file still reads.
  Words longName(words.begin(), words.begin() + 2);
  for (int i = 0; i < 300; i++)
    longName.push_back('a' + i % 26);
  longName.insert(longName.end(), words.begin() + 10, words.end());
  ASSERT_TRUE(Read(longName));
  EXPECT_EQ(std::strlen(level_.name), 255u);
  EXPECT_EQ(level_.courses[2].nodeCount, 50);
}

TEST_F(LevelDataTest, DamagedFilesNameTheField)
{
  const Words good = Generated();
  const size_t tiles = AfterTiles(good);
  const size_t slalomNodes = tiles + 1 + 116 * 6;
  const size_t firstNode = slalomNodes + 1;
  const size_t firstStrip = firstNode + 8;
  // A strip takes 3 + 1 + 1 + (n + 1) x 4 + 1 words, n its fifth word.
  const size_t secondStrip = firstStrip + 6 + (good[firstStrip + 4] + 1) * 4;
  const size_t lightCount = secondStrip + 6 + (good[secondStrip + 4] + 1) * 4 + 3;
  struct Case {
    const char* what;
    size_t index;     // the word changed
    uint32_t value;
    size_t keep;      // words kept, 0 for all
    const char* field;
  };
  const Case cases[] = {
      {"pole A outside the points", firstNode + 5, 116, 0, "pole index"},
      {"negative pole B", firstNode + 6, 0xFFFFFFFF, 0, "pole index"},
      {"no segments", firstStrip + 4, 0, 0, "border strip segments"},
      {"sixteen segments", firstStrip + 4, 16, 0, "border strip segments"},
      {"255 nodes", slalomNodes, 255, 0, "node count"},
      {"negative point count", tiles, 0xFFFFFFFF, 0, "point count"},
      {"points beyond the file", tiles, 0x10000000, 0, "point count"},
      {"huge light count", lightCount, 0x7FFFFFF0, 0, "light count"},
      {"a colour for a brightness", lightCount + 1, 0xBECAE6, 0, "light value"},
      {"negative brightness", lightCount + 2, 0xFFFFFFFF, 0, "light value"},
      {"landscape block", tiles - 1, 0, 0, "landscape block end"},
      {"cut in the nodes", 0, 0, firstNode + 3, "node count"},
      {"cut before the end", 0, 0, good.size() - 3, "look record"},
  };
  for (const Case& c : cases) {
    Words words(good.begin(), c.keep ? good.begin() + std::ptrdiff_t(c.keep) : good.end());
    if (!c.keep)
      words[c.index] = c.value;
    EXPECT_FATAL(Read(words), std::string("level level/test.mnt is damaged: ") + c.field);
    level_.Release();
  }
}

TEST_F(LevelDataTest, MagicVersionAndEndWord)
{
  const Words good = Generated();
  Words words = good;
  words[0] = 0xFEED0FAC;
  EXPECT_FALSE(Read(words));
  words = good;
  words[1] = 39;
  EXPECT_FATAL(Read(words), "outdated version. update editor.");
  level_.Release();
  words[1] = 41;
  EXPECT_FATAL(Read(words), "unknown version. update game.");
  level_.Release();
  // A wrong end word: false after the whole file, with its content kept.
  words = good;
  words.back() = 0;
  EXPECT_FALSE(Read(words));
  EXPECT_EQ(level_.courses[1].nodeCount, 42);
  EXPECT_EQ(level_.flyByCount, 3);
  EXPECT_TRUE(Read(good));
}

// The landscape material: its record in the level file, its textures and
// lightmaps in the landscape stream; loaded, the level holds the
// generator's pictures pixel for pixel.
TEST_F(LevelDataTest, TheLandscapeMaterialComesBackWithItsPictures)
{
  // The record's stored fields through the level file.
  Generated();
  generated_.material->shading = 3;
  generated_.material->colours[1] = 0xFF102030;
  generated_.material->repeats[2] = 6.0f;
  ASSERT_TRUE(Read(LevelWords(generated_)));
  EXPECT_EQ(level_.material->shading, 3u);
  EXPECT_EQ(level_.material->colours[1], 0xFF102030u);
  EXPECT_EQ(level_.material->repeats[2], 6.0f);
  EXPECT_EQ(level_.material->textures[0], nullptr) << "the pictures are not in the level file";

  PackLevel(Small(), "snowhill_gs");
  ASSERT_TRUE(level_.Load("level/snowhill_gs", 2));
  Landscape land;
  LevelData fresh;
  GenerateLevel(Small(), land, fresh);
  auto samePixels = [](const sBitmap* a, const sBitmap* b) {
    return a && b && a->kind == b->kind && a->width == b->width && a->height == b->height &&
           a->totalBytes == b->totalBytes && std::memcmp(a->pixels, b->pixels, size_t(a->totalBytes)) == 0;
  };
  for (int i = 0; i < 2; i++) {
    ASSERT_NE(level_.material->textures[i], nullptr) << i;
    EXPECT_TRUE(samePixels(level_.material->textures[i]->source, fresh.material->textures[i]->source)) << i;
    EXPECT_TRUE(samePixels(level_.material->lightmaps[i], fresh.material->lightmaps[i])) << i;
  }
  EXPECT_EQ(level_.material->textures[2], nullptr);
  EXPECT_EQ(level_.material->lightmaps[0]->width, 16);
  fresh.Release();
}

// The material's maps answer for the half of the grid a point lies in;
// without a map the value is -1.
TEST_F(LevelDataTest, MaterialAtReadsTheMapOfItsHalf)
{
  level_.SetDefaults();
  sFVector left{-100.0f, 0.0f, -50.0f}, right{100.0f, 0.0f, 60.0f};
  EXPECT_EQ(level_.MaterialAt(left), -1);
  sBitmap* map = sNEW(sBitmap);
  map->Create(BK_ARGB8888, 4, 2, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(map->pixels);
  for (int i = 0; i < 8; i++)
    pixels[i] = 0xFF000000u + uint32_t(i);
  level_.material->bitmaps[1] = map;
  EXPECT_EQ(level_.MaterialAt(left), -1);
  // x 100 m is grid column 114 of 128: 50 into the right half of 64, column
  // 50 * 4 / 64 = 3; z 60 m is grid row 62 of 64: row 62 * 2 / 64 = 1.
  EXPECT_EQ(level_.MaterialAt(right), int32_t(0xFF000007u));
  EXPECT_EQ(level_.MaterialAt(sFVector{1e9f, 0.0f, -1e9f}), int32_t(0xFF000003u)) << "held on the map";
}

TEST_F(LevelDataTest, MissingLevelAndMissingStreams)
{
  EXPECT_FALSE(level_.Load("level/nothere_sl", 2));
  // Only the level file, no companion streams.
  Words words = Generated();
  sPackWriter writer;
  writer.Add("level/bare_sl.mnt", words.data(), words.size() * 4, sPackStorage::Stored);
  std::string archive = Folder() + "/bare.pak";
  ASSERT_TRUE(writer.Save(archive.c_str()));
  OpenPackFile(archive.c_str());
  EXPECT_FATAL(level_.Load("level/bare_sl", 2), "could not load file <level/bare_sl_mesh.scl>");
}

// A landscape of integer quadratic heights (grid units): the Catmull-Rom
// blend reproduces a quadratic exactly.
class HeightTest : public RaceTest {
protected:
  static int Quadratic(int x, int z) { return 3 * x * x - 2 * z * z + 5 * x + 7 * z + 100; }
  static float Exact(float gx, float gz)
  {
    return (3.0f * gx * gx - 2.0f * gz * gz + 5.0f * gx + 7.0f * gz + 100.0f) * Landscape::kHeightScale;
  }
  void SetUp() override
  {
    RaceTest::SetUp();
    landscape_.Create(kSide, kSide, 2.0f);
    landscape_.BuildTiles(nullptr);
    for (int z = 0; z <= kSide; z++)
      for (int x = 0; x <= kSide; x++)
        landscape_.Vertices()[z * (kSide + 1) + x].height = Quadratic(x, z);
    landscape_.FillTiles(0, 0, kSide, kSide);
    level_.landscape = &landscape_;
  }
  void TearDown() override
  {
    level_.Release();
    RaceTest::TearDown();
  }
  // The world point of a grid position.
  static sFVector At(float gx, float gz)
  {
    sFVector p;
    p.Set((gx - kSide / 2) * 2.0f, 0.0f, (gz - kSide / 2) * 2.0f);
    return p;
  }

  static constexpr int kSide = 32;
  Landscape landscape_;
  LevelData level_;
};

TEST_F(HeightTest, HeightAtBlendsAndHoldsOffTheEdges)
{
  struct Case {
    float gx, gz;     // where asked
    float ex, ez;     // where the answer comes from
  };
  const Case cases[] = {
      {10.25f, 12.5f, 10.25f, 12.5f},
      {7.0f, 20.75f, 7.0f, 20.75f},
      {0.5f, 10.0f, 1.0f, 10.0f},   // left of the second column: column 1, no blend along x
      {-40.0f, 10.0f, 1.0f, 10.0f},
      {29.5f, 10.0f, 29.0f, 10.0f},  // from column W - 3 on
      {31.0f, 10.0f, 29.0f, 10.0f},
      {10.0f, 0.25f, 10.0f, 1.0f},   // the same for rows
      {10.0f, 30.0f, 10.0f, 29.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(level_.HeightAt(At(c.gx, c.gz)), Exact(c.ex, c.ez), 1e-3f) << c.gx << "," << c.gz;
  // At a vertex the answer is the grid height itself.
  EXPECT_EQ(level_.HeightAt(At(12.0f, 9.0f)), landscape_.GridHeight(12, 9));
}

TEST_F(HeightTest, NormalPointsUpTheSlope)
{
  level_.CalcNormal(At(16.0f, 16.0f));
  // dh/dx and dh/dz at gx = gz = 16 in metres per metre.
  float dx = (6.0f * 16.0f + 5.0f) * Landscape::kHeightScale / 2.0f;
  float dz = (-4.0f * 16.0f + 7.0f) * Landscape::kHeightScale / 2.0f;
  float length = std::sqrt(dx * dx + 1.0f + dz * dz);
  EXPECT_NEAR(level_.normal.x, -dx / length, 2e-3f);
  EXPECT_NEAR(level_.normal.y, 1.0f / length, 2e-3f);
  EXPECT_NEAR(level_.normal.z, -dz / length, 2e-3f);
}

TEST_F(HeightTest, HeightAtWithoutLandscapeStops)
{
  LevelData bare;
  EXPECT_FATAL(bare.HeightAt(At(1.0f, 1.0f)), "Assertion");
}

TEST_F(HeightTest, FlyByPoseBetweenEnclosingKeys)
{
  level_.SetDefaults();
  level_.flyByCount = 2;
  level_.flyByKeyCounts = static_cast<int32_t*>(sAllocMem(8, __FILE__, __LINE__));
  level_.flyByKeys = static_cast<FlyByKey**>(sAllocMem(2 * sizeof(FlyByKey*), __FILE__, __LINE__));
  level_.flyByKeyCounts[0] = 4;
  level_.flyByKeyCounts[1] = 1;
  for (int c = 0; c < 2; c++) {
    level_.flyByKeys[c] = static_cast<FlyByKey*>(sAllocMem(4 * sizeof(FlyByKey), __FILE__, __LINE__));
    for (int k = 0; k < 4; k++) {
      FlyByKey& key = level_.flyByKeys[c][k];
      key.position.Set(float(k) * 10.0f, 5.0f, 0.0f);
      key.angles.Set(0.0f, float(k), 0.0f);
      key.zoom.Set(1.0f, 1.0f, 1.0f);
      key.time = float(k) * 2.0f;
    }
  }
  auto pose = [&](int camera, float t) {
    FlyByKey p{};
    p.position.Set(-1.0f, -1.0f, -1.0f);
    p.time = t;
    level_.FlyByPose(camera, p);
    return p.position.x;
  };
  EXPECT_FLOAT_EQ(pose(0, 3.0f), 15.0f);  // between keys 1 and 2, evenly spaced
  EXPECT_FLOAT_EQ(pose(0, 6.0f), 30.0f);  // a key time itself
  EXPECT_FLOAT_EQ(pose(0, 0.0f), 0.0f);
  EXPECT_EQ(pose(0, 6.5f), -1.0f);        // beyond the path: unchanged
  EXPECT_EQ(pose(0, -0.5f), -1.0f);
  EXPECT_EQ(pose(1, 1.0f), -1.0f);        // one key
  EXPECT_EQ(pose(2, 1.0f), -1.0f);        // no such camera
  EXPECT_EQ(pose(-1, 1.0f), -1.0f);
}

TEST_F(LevelDataTest, BordersAreResampledOntoTheTerrain)
{
  Generated();
  const Course& course = generated_.courses[2];
  for (int k = 0; k < course.nodeCount; k++) {
    const BorderStrip& strip = course.nodes[k].left;
    EXPECT_EQ(strip.variant, course.nodeCount & 3);
    if (k + 1 == course.nodeCount) {
      EXPECT_EQ(strip.segments, 1);
      EXPECT_EQ(strip.samples[0].x, strip.start.x);
      continue;
    }
    const sFVector& next = course.nodes[k + 1].left.start;
    sFVector chord;
    chord.SetSub(next, strip.start);
    int expected = int(std::floor(chord.Length() * 0.1f));
    expected = expected < 1 ? 1 : expected > 15 ? 15 : expected;
    ASSERT_EQ(strip.segments, expected) << k;
    EXPECT_FLOAT_EQ(strip.samples[0].x, strip.start.x);
    EXPECT_NEAR(strip.samples[strip.segments].z, next.z, 1e-4f);
    for (int i = 0; i <= strip.segments; i++) {
      EXPECT_FLOAT_EQ(strip.samples[i].y, generated_.HeightAt(strip.samples[i]) - 0.25f);
      EXPECT_EQ(strip.materials[i], -1);
    }
  }
  // The level's border lines but the last: the last one keeps its words.
  for (int i = 0; i < generated_.freeStripCount; i++) {
    EXPECT_GE(generated_.freeStrips[i].variant, 0);
    EXPECT_LT(generated_.freeStrips[i].variant, 8);
  }
}

}  // namespace
