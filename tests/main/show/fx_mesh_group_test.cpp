// The snow guns' mist: the stretches of the placements with their ends on
// the snow, the fade by the skier's distance to the nearest stretch and
// the fog moved toward the mist's by it.
#include "base/core/matrix.hpp"
#include "main/show/fx_mesh_group.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Upright at (x, 0, z), its z axis along the world's x.
sFMatrix Along(float x, float z)
{
  sFMatrix m;
  m.Identity();
  m.m[0][0] = 0.0f;
  m.m[0][2] = -1.0f;
  m.m[2][0] = 1.0f;
  m.m[2][2] = 0.0f;
  m.m[3][0] = x;
  m.m[3][2] = z;
  return m;
}

float Slope(const sFVector& p)
{
  return -0.5f * p.x;
}

TEST(FxMeshGroup, StretchesRunAlongThePlacementsOnTheSnow)
{
  const sFMatrix placements[2] = {Along(0, 0), Along(500, 40)};
  FxMeshGroup group;
  group.Init(placements, Slope);
  ASSERT_EQ(group.Count(), 2);
  const MistStretch& first = group.Stretch(0);
  EXPECT_FLOAT_EQ(first.ends[0].x, -60.0f);
  EXPECT_FLOAT_EQ(first.ends[1].x, 60.0f);
  EXPECT_FLOAT_EQ(first.ends[0].y, 30.0f);
  EXPECT_FLOAT_EQ(first.ends[1].y, -30.0f);
  EXPECT_FLOAT_EQ(group.Stretch(1).ends[1].z, 40.0f);
  EXPECT_FLOAT_EQ(first.distance, FxMeshGroup::kFadeDistance);
  EXPECT_FLOAT_EQ(group.Fade(), 1.0f) << "no mist before the skier is measured";
}

TEST(FxMeshGroup, MoreThanSevenPlacementsAreFatal)
{
  std::vector<sFMatrix> placements(FxMeshGroup::kMost + 1, Along(0, 0));
  FxMeshGroup group;
  EXPECT_THROW(group.Init(placements, Slope), FatalError);
  placements.pop_back();
  group.Init(placements, Slope);
  EXPECT_EQ(group.Count(), FxMeshGroup::kMost);
}

TEST(FxMeshGroup, TheFogThickensNearAStretch)
{
  const sFMatrix placements[1] = {Along(0, 0)};
  FxMeshGroup group;
  group.Init(placements, [](const sFVector&) { return 0.0f; });
  const RaceFog clear{0xFF80A0C0, 1000.0f, 5000.0f, 0};
  const struct {
    sFVector skier;
    float fade;
  } cases[] = {
      {{0, 0, 0}, 0.0f},      {{0, 0, 20}, 0.0f},      {{100, 0, 0}, 0.3f},  // 40 beyond the end
      {{0, 0, 60}, 0.6f},     {{0, 0, -200}, 1.0f},
  };
  for (const auto& c : cases) {
    group.Calc(c.skier);
    EXPECT_NEAR(group.Fade(), c.fade, 1e-5f) << c.skier.x << " " << c.skier.z;
    const RaceFog faded = group.Faded(clear);
    const float toward = 1.0f - c.fade;
    EXPECT_NEAR(faded.nearDistance, 1000.0f + 500.0f * toward, 1e-2f);
    EXPECT_NEAR(faded.farDistance, 5000.0f - 6000.0f * toward, 1e-2f);
    EXPECT_NEAR(faded.tint, 253.0f * toward, 0.5f);
    EXPECT_EQ(faded.colour, clear.colour);
  }
}

}  // namespace
