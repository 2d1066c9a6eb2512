// The skier's shadow: where it lies under skis on the snow and in the air,
// its alpha by the race's light, and the snow under it drawn darker on the
// device.
#include "main/show/skier_shadow.hpp"

#include "base/gfx/material.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>

namespace {

TEST(ShadowUnder, LiesUnderTheSkisMovedAlongTheLightByTheirHeight)
{
  const sFVector& l = SkierShadow::kLight;
  const float level = std::sqrt(l.x * l.x + l.z * l.z);
  const struct {
    float height, light;  // of the skis above the ground at 2
    float moved;          // along the light, horizontally
    uint32_t alpha;
  } cases[] = {
      {2.0f, 1.0f, 0.0f, 192}, {1.9f, 0.5f, 0.0f, 96},     {2.01f, 0.0f, 0.0f, 0},
      {3.02f, 1.0f, 1.3f, 192}, {2.52f, 2.0f, 0.65f, 255},
  };
  for (const auto& c : cases) {
    ShadowSpot spot = ShadowUnder(sFVector{10, c.height, -4}, 2.0f, c.light);
    EXPECT_NEAR(spot.centre.x, 10 + c.moved * l.x / level, 1e-4f) << c.height;
    EXPECT_FLOAT_EQ(spot.centre.y, 2.0f) << c.height;
    EXPECT_NEAR(spot.centre.z, -4 + c.moved * l.z / level, 1e-4f) << c.height;
    EXPECT_EQ(spot.colour, c.alpha << 24) << c.light;
  }
}

class SkierShadowTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
  }
  void TearDown() override
  {
    shadow.Exit();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  SkierShadow shadow;
};

// Seen from 5 m straight above on white snow: the middle of the shadow is
// dark, its corners of the picture stay white, and a dimmer light gives a
// lighter shadow.
TEST_F(SkierShadowTest, TheSnowUnderTheSkierIsDarker)
{
  sMaterial* material = Material();
  material->shadingMode = 1;
  material->flags = 16729;
  shadow.Init(material);
  sViewport view = ViewFromAbove(5);
  sFMatrix toCamera;
  toCamera.Identity();  // the blob lies level whatever the camera
  int middles[2] = {};
  const float lights[2] = {1.0f, 0.5f};
  for (int i = 0; i < 2; i++) {
    view.clearColour = 0xFFFFFFFF;
    engine.BeginView(view, nullptr, nullptr);
    shadow.Paint(toCamera, ShadowUnder(sFVector{0, 0, 0}, 0.0f, lights[i]), sFVector{0, 0, -1});
    engine.EndView();
    engine.EndFrame();
    Shoot();
    middles[i] = int(Pixel(kWidth / 2, kHeight / 2) & 0xFF);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFFFFFFu);
  }
  EXPECT_LT(middles[0], 200);
  EXPECT_LT(middles[0], middles[1] - 20);
  EXPECT_LT(middles[1], 245);
}

}  // namespace
