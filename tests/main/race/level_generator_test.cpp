// The level generator: the same seed gives the same bytes, and every course
// of the race-sized mountain is laid out as the race needs it.
#include "base/core/word_cursor.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "tests/main/race/race_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using LevelGenerator = RaceTest;

LevelGeneratorOptions Small(uint32_t seed)
{
  LevelGeneratorOptions options;
  options.seed = seed;
  options.width = 256;
  options.depth = 128;
  return options;
}

TEST_F(LevelGenerator, SameSeedGivesTheSameBytes)
{
  const std::string stems[3] = {Folder() + "/a", Folder() + "/b", Folder() + "/c"};
  ASSERT_TRUE(WriteGeneratedLevel(Small(7), stems[0].c_str()));
  ASSERT_TRUE(WriteGeneratedLevel(Small(7), stems[1].c_str()));
  ASSERT_TRUE(WriteGeneratedLevel(Small(8), stems[2].c_str()));
  for (const char* suffix : {".mnt", "_mesh.scl", "_land.scl", "_fx.scl"}) {
    std::string first = ReadBytes(stems[0] + suffix);
    EXPECT_FALSE(first.empty()) << suffix;
    EXPECT_EQ(first, ReadBytes(stems[1] + suffix)) << suffix;
  }
  EXPECT_NE(ReadBytes(stems[0] + ".mnt"), ReadBytes(stems[2] + ".mnt"));
}

// The committed seed of the level fuzz target equals the bytes; remade
// with KANDRELL_REMAKE_FUZZ_SEEDS=1.
void CheckSeed(const std::string& name, const std::string& bytes)
{
  const std::string path = std::string(FUZZ_CORPUS_DIR) + "/level_fuzz/" + name;
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(ReadBytes(path), bytes) << path;
}

// The level file reads, to its last word, on the fuzz target's landscape.
bool ReadsWhole(const std::string& bytes, const char* name)
{
  Landscape landscape;
  landscape.Create(16, 8, 2.0f);
  LevelData level;
  level.landscape = &landscape;
  level.SetDefaults();
  sWordReader in(bytes.data(), bytes.size());
  return level.ReadFile(in, name) && in.Remaining() == 0;
}

// The seeds of the level reader's fuzz target are the generator's small
// levels; remake them with KANDRELL_REMAKE_FUZZ_SEEDS=1 after a change of
// the generator or the level file.
TEST_F(LevelGenerator, FuzzSeedsAreTheGeneratorsOwn)
{
  for (uint32_t seed : {1u, 2u}) {
    LevelGeneratorOptions options;
    options.seed = seed;
    options.width = 16;
    options.depth = 8;
    options.gates = int(seed);
    std::string stem = Folder() + "/seed" + std::to_string(seed);
    ASSERT_TRUE(WriteGeneratedLevel(options, stem.c_str()));
    std::string bytes = ReadBytes(stem + ".mnt");
    const std::string name = "generated" + std::to_string(seed) + ".mnt";
    CheckSeed(name, bytes);
    EXPECT_LE(bytes.size(), 4096u);  // the fuzzing frame's longest input
    EXPECT_TRUE(ReadsWhole(bytes, name.c_str()));
  }
}

// A seed the reader refuses: a colour where the first node's table holds
// brightness 0..255.
TEST_F(LevelGenerator, DamagedLightSeedIsRefused)
{
  LevelGeneratorOptions options;
  options.seed = 1;
  options.width = 16;
  options.depth = 8;
  options.gates = 1;
  Landscape landscape;
  LevelData level;
  GenerateLevel(options, landscape, level);
  level.courses[0].nodes[0].lights[0] = 0xBECAE6;
  sSetRandomSeed(options.seed);
  const std::string file = Folder() + "/damaged_light.mnt";
  ASSERT_TRUE(level.Save(file.c_str()));
  std::string bytes = ReadBytes(file);
  CheckSeed("damaged_light.mnt", bytes);
  EXPECT_FATAL(ReadsWhole(bytes, "damaged_light.mnt"), "level damaged_light.mnt is damaged: light value");
}

// Node light tables follow the ground: brightness 0..255, not all equal
// over a race-sized level.
TEST_F(LevelGenerator, NodeLightsAreTheGroundsShading)
{
  LevelGeneratorOptions options;
  Landscape landscape;
  LevelData level;
  GenerateLevel(options, landscape, level);
  int lowest = 255, highest = 0;
  for (const Course& course : level.courses)
    for (int k = 0; k < course.nodeCount; k++)
      for (int i = 0; i < course.nodes[k].lightCount; i++) {
        lowest = std::min(lowest, course.nodes[k].lights[i]);
        highest = std::max(highest, course.nodes[k].lights[i]);
      }
  EXPECT_GE(lowest, int(0.55f * 255.0f));
  EXPECT_LE(highest, 255);
  EXPECT_LT(lowest, highest);
}

// Horizontal cross product a x b in the ground plane.
float Cross(const sFVector& a, const sFVector& b) { return a.x * b.z - a.z * b.x; }

TEST_F(LevelGenerator, RaceSizedCoursesAreLaidOutForTheRace)
{
  Landscape landscape;
  LevelData level;
  GenerateLevel(LevelGeneratorOptions(), landscape, level);
  EXPECT_EQ(landscape.Width(), 2048);
  EXPECT_EQ(landscape.Depth(), 1024);
  for (int level0 = 0; level0 < Landscape::kLevels; level0++)
    for (int tz = 0; tz < landscape.TilesDeep(level0); tz++)
      for (int tx = 0; tx < landscape.TilesAcross(level0); tx++)
        ASSERT_NE(landscape.TileAt(level0, tx, tz)->data, nullptr);

  for (int d = 0; d < kDisciplineCount; d++) {
    SCOPED_TRACE(d);
    const Course& course = level.courses[d];
    ASSERT_GE(course.nodeCount, 8);
    ASSERT_LE(course.nodeCount, LevelData::kMaxNodes);
    int checkpoints = 0, markers = 0;
    for (int k = 0; k < course.nodeCount; k++) {
      const CourseNode& node = course.nodes[k];
      ASSERT_GE(node.poleA, 0);
      ASSERT_LT(node.poleB, course.pointCount);
      const sFVector& a = course.points[node.poleA].position;
      const sFVector& b = course.points[node.poleB].position;
      // Seen along the course, pole A lies on the side that the gate test
      // needs: (B - A) x heading > 0 (else the gate counts as crossed at once).
      sFVector heading, poles;
      const sFVector& from = k > 0 ? course.nodes[k - 1].aim : course.start;
      heading.SetSub(node.aim, from);
      poles.SetSub(b, a);
      EXPECT_GT(poles.x * heading.z - poles.z * heading.x, 0.0f) << k;
      // Downhill all the way.
      EXPECT_LT(node.aim.y, from.y) << k;
      // The borders lie beyond the poles, one on each side.
      sFVector toLeft, toRight;
      toLeft.SetSub(node.left.start, node.aim);
      toRight.SetSub(node.right.start, node.aim);
      EXPECT_GT(std::hypot(toLeft.x, toLeft.z), std::hypot(poles.x, poles.z) * 0.5f);
      EXPECT_LT(Cross(heading, toLeft) * Cross(heading, toRight), 0.0f) << k;
      checkpoints += node.checkpoint ? 1 : 0;
      markers += node.gateKind == CourseNode::kNoGate ? 1 : 0;
    }
    EXPECT_EQ(checkpoints, 2);
    EXPECT_EQ(course.nodes[course.nodeCount - 1].checkpoint, 0);
    EXPECT_EQ(markers, 1);
  }
  EXPECT_GT(level.flyByCount, 0);
  EXPECT_GT(level.freeStripCount, 1);
}

}  // namespace
