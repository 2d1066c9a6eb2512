// The point-particle field: its points and sizes, the clamped count of a
// submit, the wrap that keeps every drawn point in the box round the
// viewer, and a field drawn on the device.
#include "base/draw/point_particle_field.hpp"

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>

namespace {

class PointFieldTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
    sSetRandomSeed(7);
  }
  void TearDown() override
  {
    field.Release();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // A submit of `count` points seen from the origin; the jobs it queued.
  int SubmitJobs(int count)
  {
    int before = sJobCount();
    sFVector4 right{1, 0, 0, 0}, up{0, 1, 0, 0}, viewer{0, 0, 0, 1}, drift{0, 0, 0, 0}, white{1, 1, 1, 1};
    field.Submit(0, right, up, viewer, drift, white, count, nullptr);
    return sJobCount() - before;
  }

  PointParticleField field;
};

TEST_F(PointFieldTest, PointsLieInTheBoxWithTheSizesOfTheirFlag)
{
  struct Case {
    bool small;
    float least, most;
  } cases[] = {{true, 0.003f, 0.004f}, {false, 0.006f, 0.010f}};
  for (const Case& c : cases) {
    field.Init(500, c.small);
    ASSERT_EQ(field.Count(), 500);
    for (int i = 0; i < field.Count(); i++) {
      const PointParticleField::Point& p = field.Points()[i];
      EXPECT_GE(p.size, c.least);
      EXPECT_LT(p.size, c.most);
      for (float v : {p.x, p.y, p.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 2 * PointParticleField::kHalfBox);
      }
    }
  }
}

TEST_F(PointFieldTest, TheCountIsClampedToTheField)
{
  field.Init(40, true);
  sViewport view = View();
  engine.BeginView(view, nullptr, nullptr);
  EXPECT_EQ(SubmitJobs(0), 0);
  EXPECT_EQ(SubmitJobs(-5), 0);
  ASSERT_EQ(SubmitJobs(1000), 1);
  EXPECT_EQ(field.Count(), 40);
  EXPECT_EQ(SubmitJobs(12), 1);
  engine.EndView();
  sDropFrame();
}

// Wherever the viewer stands and however far the points drift, every point
// is drawn in the box round the viewer; a small step of the viewer leaves
// the points where they are, but for those that cross the box's side.
TEST_F(PointFieldTest, EveryDrawnPointLiesInTheBoxRoundTheViewer)
{
  field.Init(300, false);
  const sFVector viewers[] = {{0, 0, 0}, {3.9f, -2.5f, 7.25f}, {-1234.5f, 87.0f, 640.0f}, {-0.001f, 4.0f, -8.0f}};
  const sFVector drifts[] = {{0, 0, 0}, {0.5f, -300.25f, 12.0f}};
  const float h = PointParticleField::kHalfBox;
  for (const sFVector& viewer : viewers)
    for (const sFVector& drift : drifts) {
      SCOPED_TRACE(testing::Message() << viewer.x << " " << viewer.y << " " << viewer.z << " drift " << drift.y);
      int kept = 0;
      for (int i = 0; i < field.Count(); i++) {
        const PointParticleField::Point& p = field.Points()[i];
        sFVector at = PointParticleField::Wrap(p, viewer, drift);
        for (float d : {at.x - viewer.x, at.y - viewer.y, at.z - viewer.z}) {
          EXPECT_GE(d, -h);
          EXPECT_LT(d, h);
        }
        sFVector stepped = viewer;
        stepped.x += 0.05f;
        sFVector again = PointParticleField::Wrap(p, stepped, drift);
        kept += std::fabs(again.x - at.x) < 0.002f && std::fabs(again.y - at.y) < 0.002f;
      }
      EXPECT_GE(kept, field.Count() * 95 / 100) << "the points stay put while the box moves a little";
    }
}

// Drawn with wide side vectors seen from inside the box: the points show
// as quads in their colour.
TEST_F(PointFieldTest, AFieldDrawsItsPointsInTheirColour)
{
  field.Init(400, false);
  sMaterial* m = Material();
  m->shadingMode = 1;
  m->flags = 0x78;
  sFVector4 right{40, 0, 0, 0}, up{0, 40, 0, 0}, viewer{0, 0, 0, 1}, drift{0, 0, 0, 0};
  sFVector4 green{0.0f, 1.0f, 0.0f, 1.0f};
  // More than the field: the count is clamped, nothing is read beyond it.
  Frame(0xFF000000, [&] { field.Submit(1, right, up, viewer, drift, green, 10 * field.Count(), m); });
  int drawn = 0, other = 0;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      uint32_t p = Pixel(x, y);
      drawn += p == 0x00FF00;
      other += p != 0x00FF00 && p != 0;
    }
  EXPECT_GT(drawn, kWidth * kHeight / 20);
  EXPECT_EQ(other, 0);
}

}  // namespace
