// The effect content: the placements of a race-sized level (trees beside
// the courses and never inside their borders, spectators, the capped
// groups, the race's points) and the check that refuses placements without
// trees or spectators; the effect banks hold what the effects ask for.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/fx/fx_placements.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/level_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using FxContent = RaceTest;

// Distance along the ground from the point to the segment a-b.
float SegmentDistance(const sFVector& p, const sFVector& a, const sFVector& b)
{
  float dx = b.x - a.x, dz = b.z - a.z;
  float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / std::max(dx * dx + dz * dz, 1e-6f), 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// True when the point lies between a course's borders anywhere.
bool OnACourse(const LevelData& level, const sFVector& p)
{
  for (const Course& course : level.courses)
    for (int k = 0; k + 1 < course.nodeCount; k++) {
      const CourseNode& a = course.nodes[k];
      const CourseNode& b = course.nodes[k + 1];
      sFVector ma, mb;
      ma.SetSum(a.left.start, a.right.start);
      ma.Scale(0.5f);
      mb.SetSum(b.left.start, b.right.start);
      mb.Scale(0.5f);
      float half = std::hypot(a.left.start.x - a.right.start.x, a.left.start.z - a.right.start.z) * 0.5f;
      if (SegmentDistance(p, ma, mb) < half)
        return true;
    }
  return false;
}

TEST_F(FxContent, ARaceLevelIsDressedBesideItsCourses)
{
  Landscape landscape;
  LevelData level;
  GenerateLevel(LevelGeneratorOptions(), landscape, level);
  FxPlacements* placements = MakeLevelPlacements(level, 5);

  const sBillboard* trees = nullptr;
  int treeCount = placements->FindBillboards(0x100, &trees);
  EXPECT_GE(treeCount, 2000);
  EXPECT_LE(treeCount, 6000);
  for (int i = 0; i < treeCount; i++)
    ASSERT_FALSE(OnACourse(level, trees[i].position)) << "tree " << i;
  const sBillboard* crowd = nullptr;
  int crowdCount = placements->FindBillboards(0, &crowd);
  EXPECT_GE(crowdCount, 700);
  EXPECT_LE(crowdCount, 1600);
  for (int i = 0; i < crowdCount; i++)
    ASSERT_FALSE(OnACourse(level, crowd[i].position)) << "spectator " << i;
  EXPECT_NEAR(trees[0].position.y, level.HeightAt(trees[0].position), 0.01f) << "on the ground";

  // Groups the effects cap, and the one burst point.
  EXPECT_LE(placements->FindTransforms(0x1000, nullptr), 16);
  EXPECT_LE(placements->FindTransforms(0x1100, nullptr), 8);
  EXPECT_LE(placements->FindTransforms(0x1400, nullptr), 16);
  EXPECT_LE(placements->FindTransforms(0x1600, nullptr), kCourseSpots);
  EXPECT_EQ(placements->FindTransforms(0x1300, nullptr), 1);
  for (int g = 0; g < kPathGroups; g++)
    EXPECT_GE(placements->FindPaths(0x2000 + uint32_t(g) * 256, nullptr), 1) << g;
  // The race's points: every course's start and finish.
  const FxPoint* starts = nullptr;
  ASSERT_EQ(placements->FindPoints(0x3000, &starts), 4);
  float x;
  std::memcpy(&x, &starts[2].value[0], 4);
  EXPECT_FLOAT_EQ(x, level.courses[2].start.x);
  EXPECT_EQ(placements->FindPoints(0x3001, nullptr), 4);

  // It passes the check; placements without spectators do not.
  std::vector<uint8_t> bytes = StreamOfRoot(placements, 1 << 20);
  EXPECT_TRUE(CheckLevelPlacements(bytes.data(), bytes.size()));
  auto* bare = sNEW(FxPlacements);
  const FxBillboardSource tree = {1, 2, 3, 10, 0xFFFFFFFF, 0};
  bare->AddBillboards(0x100, &tree, 1);
  bytes = StreamOfRoot(bare, 4096);
  EXPECT_FALSE(CheckLevelPlacements(bytes.data(), bytes.size()));
}

TEST_F(FxContent, TheEffectBanksHoldWhatTheEffectsAskFor)
{
  std::vector<NamedBank> files = MakeFxFiles();
  ASSERT_EQ(int(files.size()), kFxBankCount + 1);
  for (int i = 0; i < kFxBankCount; i++) {
    EXPECT_STREQ(files[size_t(i)].name, kFxBanks[i].name);
    EXPECT_TRUE(CheckFxBank(kFxBanks[i], files[size_t(i)].bytes.data(), files[size_t(i)].bytes.size()))
        << kFxBanks[i].name;
  }
  EXPECT_FALSE(CheckFxBank(kFxBanks[0], files[1].bytes.data(), files[1].bytes.size())) << "the wrong class";
  std::string script(files.back().bytes.begin(), files.back().bytes.end());
  EXPECT_NE(script.find("0xa000"), std::string::npos) << script;
}

}  // namespace
