// The ski tracks' ring: a point only after more than 0.5 m on the snow, the
// ring index wrapping after 254 with the last 255 points kept, a new track
// after the air and after a clear; and the tracks drawn on the device.
#include "main/show/ski_tracks.hpp"

#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

namespace {

class SkiTracksTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
    tracks.Init(nullptr);
  }
  void TearDown() override
  {
    tracks.Exit();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // `ticks` ticks moving `step` along -z a tick from z; the place after.
  float Ride(float z, float step, int ticks, bool onSnow = true)
  {
    for (int i = 0; i < ticks; i++, z -= step)
      tracks.Record(sFVector{-0.1f, 0, z}, sFVector{0.1f, 0, z}, sFVector{0, 0.8f, z}, onSnow);
    return z;
  }
  SkiTracks tracks;
};

TEST_F(SkiTracksTest, APointAfterMoreThanHalfAMetre)
{
  const struct {
    float step;
    int ticks, points;
  } cases[] = {{0.0f, 10, 1}, {0.2f, 10, 4}, {0.49f, 2, 1}, {0.51f, 5, 5}, {0.3f, 9, 5}};
  for (const auto& c : cases) {
    tracks.Clear();
    Ride(0, c.step, c.ticks);
    EXPECT_EQ(tracks.Count(), c.points) << c.step;
  }
}

TEST_F(SkiTracksTest, TheRingWrapsAfter254)
{
  float z = Ride(0, 1.0f, 254);
  EXPECT_EQ(tracks.Ring(), 254);
  EXPECT_EQ(tracks.Count(), 254);
  z = Ride(z, 1.0f, 1);
  EXPECT_EQ(tracks.Ring(), 0);
  EXPECT_EQ(tracks.Count(), 255);
  EXPECT_FLOAT_EQ(tracks.At(254).skier.z, -254.0f);
  Ride(z, 1.0f, 46);
  EXPECT_EQ(tracks.Ring(), 46);
  EXPECT_EQ(tracks.Count(), 255);
  EXPECT_FLOAT_EQ(tracks.At(45).skier.z, -300.0f) << "the oldest points are written over";
}

TEST_F(SkiTracksTest, ANewTrackAfterTheAirAndAfterAClear)
{
  float z = Ride(0, 1.0f, 3);
  z = Ride(z, 1.0f, 2, false);
  EXPECT_EQ(tracks.Count(), 3);
  z = Ride(z, 0.1f, 1);
  EXPECT_TRUE(tracks.At(0).starts);
  EXPECT_FALSE(tracks.At(2).starts);
  EXPECT_TRUE(tracks.At(3).starts) << "the landing starts a track, however near";
  tracks.Clear();
  EXPECT_EQ(tracks.Count(), 0);
  Ride(z, 1.0f, 1);
  EXPECT_TRUE(tracks.At(0).starts);
}

// The two skis' tracks seen from 1 m above on a black ground: both lines
// show, the snow between them stays black.
TEST_F(SkiTracksTest, TheTracksAreDrawnUnderTheSkis)
{
  sMaterial* material = Material();
  material->shadingMode = 1;
  material->flags = 0x78;
  tracks.Init(material);
  // Each ski 0.5 m beside the middle, so that its line is a few pixels wide.
  for (float z : {2.0f, 1.0f, 0.0f, -1.0f, -2.0f})
    tracks.Record(sFVector{-0.5f, 0, z}, sFVector{0.5f, 0, z}, sFVector{0, 0.8f, z}, true);
  sViewport view = ViewFromAbove(1);
  view.clearColour = 0xFF000000;
  engine.BeginView(view, nullptr, nullptr);
  tracks.Paint();
  engine.EndView();
  engine.EndFrame();
  Shoot();
  int lit = 0, middle = 0;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      bool on = Pixel(x, y) != 0;
      lit += on;
      middle += on && x == kWidth / 2;
    }
  EXPECT_GT(lit, 2 * kHeight);
  EXPECT_EQ(middle, 0);
}

}  // namespace
