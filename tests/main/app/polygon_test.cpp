// Polygon shapes: their corners, the turn about the vertical axis toward a
// bound, and the job a paint queues.
#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "main/app/polygon.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/frame_fixture.hpp"

#include <cmath>

namespace {

class Polygons : public FrameTest {
protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    material_ = sNEW(sMaterial);
  }
  void TearDown() override
  {
    sDropFrame();
    sRelease(material_);
    FrameTest::TearDown();
  }
  sMaterial* material_ = nullptr;
};

TEST_F(Polygons, CornersOfTheRectangleAndTheirColours)
{
  sMorphingPolygon shape;
  shape.InitScaled(100, 50, 0.5f, 200, 80, material_, 800, 600);
  const float places[4][2] = {{100, 50}, {300, 50}, {100, 130}, {300, 130}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(shape.CurrentCorner(i).x, places[i][0]) << i;
    EXPECT_EQ(shape.CurrentCorner(i).y, places[i][1]) << i;
    EXPECT_EQ(shape.CurrentCorner(i).z, 0.5f);
    EXPECT_EQ(shape.CurrentCorner(i).colour, 0xFFFFFFFFu);
  }
  shape.SetColors(1, 2, 3, 4);
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kBottomLeft).colour, 3u);
  shape.SetPosition(10, 20, -1);
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kBottomRight).x, 210.0f);
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kBottomRight).y, 100.0f);
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kBottomRight).z, 0.5f) << "depth -1 keeps the depth";
  shape.SetPosition(10, 20, 0.25f);
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kTopLeft).z, 0.25f);
  shape.RestoreCorners();
  EXPECT_EQ(shape.CurrentCorner(sPolygon::kTopLeft).x, 100.0f);
  EXPECT_FATAL(shape.Init(sFVector{0, 0, 0}, nullptr, nullptr, material_),
               "sPolygon::Init(sFVector pos, sFRect dim, sU32ColorRect color, sMaterial *material) not yet implemented!");
  EXPECT_FATAL(shape.Rotate(sFMatrix{}), "sMorphingPolygon::Rotate(sFMatrix rotation) not yet implemented!");
}

TEST_F(Polygons, AMorphStopsExactlyAtItsBound)
{
  sMorphingPolygon shape;
  shape.InitScaled(100, 50, 0, 200, 80, material_, 800, 600);
  shape.InitMorph(0, -90, 0, true);
  shape.MorphOut();
  EXPECT_EQ(shape.Speed(), 4.0f);
  int steps = 0;
  while (shape.MorphState() != sMorphingPolygon::kIdle && steps < 100) {
    shape.UpdateMorph();
    steps++;
  }
  EXPECT_EQ(steps, 23);
  EXPECT_EQ(shape.Angle(), -90.0f);
  // Turned a quarter about the vertical through the polygon's place: the
  // far edge stands in depth.
  EXPECT_NEAR(shape.CurrentCorner(sPolygon::kTopRight).x, 100.0f, 1e-3f);
  EXPECT_NEAR(std::abs(shape.CurrentCorner(sPolygon::kTopRight).z), 200.0f, 1e-3f);

  // Turning back up is a quarter as fast; a second MorphIn keeps it.
  shape.MorphIn();
  EXPECT_EQ(shape.Speed(), 1.0f);
  shape.UpdateMorph();
  shape.MorphIn();
  EXPECT_EQ(shape.Speed(), 1.0f);
  EXPECT_EQ(shape.Angle(), -89.0f);
  // MorphOut while turning up turns down again, four times as fast.
  shape.MorphOut();
  EXPECT_EQ(shape.MorphState(), sMorphingPolygon::kTurningDown);
  EXPECT_EQ(shape.Speed(), 4.0f);
  // Held, it stays at the hold angle.
  shape.hold[1] = true;
  shape.holdAngle = 0;
  shape.UpdateMorph();
  EXPECT_EQ(shape.Angle(), -89.0f);
  EXPECT_NEAR(shape.CurrentCorner(sPolygon::kTopRight).x, 300.0f, 1e-3f);
}

TEST_F(Polygons, PaintQueuesOneJob)
{
  sPolygon shape;
  shape.InitScaled(100, 50, 0, 200, 80, material_, 800, 600);
  shape.Paint(7);
  ASSERT_EQ(sJobCount(), 1);
}

}  // namespace
