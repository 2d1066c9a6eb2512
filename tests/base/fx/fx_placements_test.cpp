// The placements record: a round trip with all four groups, the lookups,
// and a table of damaged and special records. The curve evaluation of the
// paths' tracks.
#include "base/core/memory.hpp"
#include "base/core/word_cursor.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/fx/fx_track.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/fx/fx_fixture.hpp"

#include <cstring>
#include <functional>
#include <vector>

namespace {

std::vector<uint32_t> Record(FxPlacements& placements)
{
  std::vector<uint32_t> words(1 << 14);
  sWordWriter out(words.data(), words.size() * 4);
  EXPECT_TRUE(placements.Write(out));
  words.resize(out.Written() / 4);
  return words;
}

bool Reads(FxPlacements& placements, const std::vector<uint32_t>& words)
{
  sWordReader in(words.data(), words.size() * 4);
  return placements.Read(in);
}

class FxPlacementsTest : public BrokerTest {};

TEST_F(FxPlacementsTest, AllFourGroupsWriteAndReadBackWordForWord)
{
  FxPlacements written;
  FillPlacements(written);
  std::vector<uint32_t> words = Record(written);
  FxPlacements read;
  ASSERT_TRUE(Reads(read, words));
  EXPECT_EQ(Record(read), words);

  const sBillboard* billboards = nullptr;
  ASSERT_EQ(read.FindBillboards(0x100, &billboards), 2);
  EXPECT_FLOAT_EQ(billboards[1].position.y, 5.0f);
  EXPECT_FLOAT_EQ(billboards[1].size, 12.0f);
  EXPECT_EQ(billboards[1].colour, 0xFF405060u);
  EXPECT_FLOAT_EQ(billboards[1].u, 0.75f);  // cell 7
  EXPECT_FLOAT_EQ(billboards[1].v, 0.5f);
  ASSERT_EQ(read.FindBillboards(0, &billboards), 1);
  EXPECT_FLOAT_EQ(billboards[0].position.z, 9.0f);
  const sFMatrix* transforms = nullptr;
  ASSERT_EQ(read.FindTransforms(0x1300, &transforms), 1);
  EXPECT_FLOAT_EQ(transforms[0].m[3][1], 50.0f);
  const std::unique_ptr<FxPath>* paths = nullptr;
  ASSERT_EQ(read.FindPaths(0x2000, &paths), 2);
  EXPECT_FLOAT_EQ(paths[1]->length, 6.0f);
  EXPECT_FLOAT_EQ(paths[1]->runtime[0], -1.0f);
  EXPECT_EQ(paths[1]->tracks[1], nullptr);
  ASSERT_NE(paths[1]->tracks[2], nullptr);
  EXPECT_EQ(paths[1]->tracks[2]->count, 4);
  const FxPoint* points = nullptr;
  ASSERT_EQ(read.FindPoints(0x3000, &points), 2);
  EXPECT_EQ(points[1].value[3], 8u);
  EXPECT_EQ(read.FindTransforms(0x4242, &transforms), 0);
  EXPECT_EQ(transforms, nullptr);
}

// Word positions in the record of FillPlacements: the header, then the groups.
constexpr size_t kVersionWord = 0;
constexpr size_t kPathIndexCountWord = 6;
constexpr size_t kPointCountWord = 7;
constexpr size_t kFirstBillboard = 10;
constexpr size_t kBillboardCell = kFirstBillboard + 5;
constexpr size_t kBillboardIndex = kFirstBillboard + 3 * 6;
constexpr size_t kTransformIndex = kBillboardIndex + 2 * 3 + 3 * 16;
constexpr size_t kFirstPath = kTransformIndex + 2 * 3;
// The first path's slot 0: version, id, length, value, presence, then the
// track's version and header.
constexpr size_t kTrackComponents = kFirstPath + 5 + 3;
constexpr size_t kTrackCount = kFirstPath + 5 + 5;

struct Damage {
  const char* what;
  std::function<void(std::vector<uint32_t>&)> change;
};

TEST_F(FxPlacementsTest, DamagedRecordsFailTheRead)
{
  const Damage cases[] = {
      {"version 0", [](auto& w) { w[kVersionWord] = 0; }},
      {"version 3", [](auto& w) { w[kVersionWord] = 3; }},
      {"cut short", [](auto& w) { w.resize(w.size() - 1); }},
      {"points without an index", [](auto& w) { w[kPointCountWord + 1] = 0; }},
      {"more billboards than words", [](auto& w) { w[1] = 0x40000000; }},
      {"negative count", [](auto& w) { w[3] = uint32_t(-1); }},
      {"an atlas cell beyond 7", [](auto& w) { w[kBillboardCell] = 8; }},
      {"an entry past its group", [](auto& w) { w[kBillboardIndex + 2] = 4; }},
      {"an entry before its group", [](auto& w) { w[kTransformIndex + 1] = uint32_t(-1); }},
      {"a huge entry", [](auto& w) { w[kTransformIndex + 2] = 0x7FFFFFFF; }},
      {"more components than stored", [](auto& w) { w[kTrackComponents] = 4; }},
      {"a track longer than the words left", [](auto& w) { w[kTrackCount] = 0x10000000; }},
  };
  FxPlacements written;
  FillPlacements(written);
  const std::vector<uint32_t> good = Record(written);
  for (const Damage& c : cases) {
    std::vector<uint32_t> words = good;
    c.change(words);
    FxPlacements read;
    EXPECT_FALSE(Reads(read, words)) << c.what;
  }
}

TEST_F(FxPlacementsTest, OlderAndSpecialRecords)
{
  // Version 1: three pairs and no points.
  FxPlacements written;
  const sFMatrix at = Translation(3, 4, 5);
  const sFMatrix other = Translation(6, 7, 8);
  written.AddTransforms(0x1200, &at, 1);
  written.AddTransforms(0x1200, &other, 1);  // a second entry of the same id
  std::vector<uint32_t> words = Record(written);
  words[kVersionWord] = 1;
  words.erase(words.begin() + kPointCountWord, words.begin() + kPointCountWord + 2);
  FxPlacements read;
  ASSERT_TRUE(Reads(read, words));
  const sFMatrix* transforms = nullptr;
  ASSERT_EQ(read.FindTransforms(0x1200, &transforms), 1);
  EXPECT_FLOAT_EQ(transforms[0].m[3][0], 3.0f) << "the first entry of the id wins";
  EXPECT_EQ(read.TransformCount(), 2);
  EXPECT_EQ(read.PointCount(), 0);
  EXPECT_EQ(read.FindPoints(0x3000, nullptr), 0);

  // A path index count of 0: one entry per path under the path's own id.
  FxPlacements withPaths;
  FillPlacements(withPaths);
  words = Record(withPaths);
  words[kPathIndexCountWord] = 0;
  size_t pathIndex = words.size() - 2 * 5 - 3 - 3;  // before the points and their index
  words.erase(words.begin() + long(pathIndex), words.begin() + long(pathIndex) + 3);
  FxPlacements built;
  ASSERT_TRUE(Reads(built, words));
  const std::unique_ptr<FxPath>* paths = nullptr;
  EXPECT_EQ(built.FindPaths(0x2000, &paths), 1) << "one entry per path";
  EXPECT_EQ(built.PathCount(), 2);
  EXPECT_EQ(built.FindPoints(0x3000, nullptr), 2);

  // An empty record reads nothing and is valid.
  FxPlacements empty;
  FxPlacements emptyRead;
  ASSERT_TRUE(Reads(emptyRead, Record(empty)));
  EXPECT_EQ(emptyRead.BillboardCount() + emptyRead.TransformCount() + emptyRead.PathCount(), 0);
}

// ---- the curve evaluation

TEST(FxTrackTest, UniformEvaluationAtTheEndGivesTheLastPoint)
{
  auto track = Track(1, {0, 1, 2, 3, 3, 5, 6, 9});
  float out[1] = {-1};
  track->EvalUniform(out, 1.0f);
  EXPECT_FLOAT_EQ(out[0], 9.0f) << "segment 1 at fraction 1";
  track->EvalUniform(out, 0.5f);
  EXPECT_FLOAT_EQ(out[0], 3.0f) << "segment 0 at its end";
  track->EvalUniform(out, 0.25f);
  EXPECT_FLOAT_EQ(out[0], 1.5f);
  track->EvalUniform(out, 7.0f);
  EXPECT_FLOAT_EQ(out[0], 9.0f) << "clamped";
  out[0] = -1;
  track->EvalAt(out, 2.5f);
  EXPECT_FLOAT_EQ(out[0], -1.0f) << "past the segments nothing is written";
}

TEST(FxTrackTest, EvaluationByTimeWarpsAndWalksTheSegments)
{
  // Two segments of length 1 each (the fourth time value), scale 2: time
  // t covers 2t of them.
  auto track = Track(1, {0, 1, 2, 3, 3, 4, 5, 6}, 2.0f);
  float out[1] = {-1};
  track->EvalAtTime(out, 0.25f);  // r = 0.5 in segment 0
  EXPECT_NEAR(out[0], 1.5f, 1e-5f);
  track->EvalAtTime(out, 0.75f);  // r = 0.5 in segment 1
  EXPECT_NEAR(out[0], 4.5f, 1e-5f);
  track->EvalAtTime(out, 1.0f);
  EXPECT_NEAR(out[0], 6.0f, 1e-5f);
  // A warp that holds the start of the last third.
  std::fill(track->warps.begin() + 8, track->warps.begin() + 12, 2.0f / 3.0f);
  track->EvalAtTime(out, 0.45f);  // r = 0.9 in the last third of segment 0
  EXPECT_NEAR(out[0], 2.0f, 1e-5f);
  // A disabled track writes nothing.
  track->disabled = 1;
  out[0] = -7;
  track->EvalAtTime(out, 0.5f);
  track->EvalUniform(out, 0.5f);
  EXPECT_FLOAT_EQ(out[0], -7.0f);
}

}  // namespace

namespace {

// The path chain: slot 2 warps the time of the others, slot 0 gives the
// position, slot 1 the angles; a path without a slot-2 track runs at u.
TEST(FxPathTest, TheChainOfTracksPlacesTheMesh)
{
  FxPath path;
  path.tracks[0] = Track(3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0});
  path.tracks[1] = Track(3, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0});
  sFMatrix at = FxPathAnimEffect::Evaluate(path, 0.5f);
  EXPECT_NEAR(at.m[3][0], 1.5f, 1e-4f) << "no warp: halfway";
  EXPECT_FLOAT_EQ(path.runtime[2], 0.5f);
  sMatrix33 expected;
  expected.SetRotation(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(at.m[1][2], expected.m[1][2], 1e-5f);
  // A warp holding the second component at 0.25 halves the way.
  path.tracks[2] = Track(2, {0, 0.25f, 0, 0.25f, 0, 0.25f, 0, 0.25f});
  at = FxPathAnimEffect::Evaluate(path, 0.9f);
  EXPECT_NEAR(at.m[3][0], 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(path.runtime[0], 0.25f);
  // A disabled position track leaves the origin.
  path.tracks[0]->disabled = 1;
  at = FxPathAnimEffect::Evaluate(path, 0.9f);
  EXPECT_FLOAT_EQ(at.m[3][0], 0.0f);
}

}  // namespace
