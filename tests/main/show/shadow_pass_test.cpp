// The shadow the sun casts: the cast matrix flattens a point along the
// light onto the plane, the view from above spans the target, and on the
// device an upright figure's shadow darkens the snow on the side away
// from the sun while the sun's side stays white.
#include "main/show/shadow_pass.hpp"

#include "base/gfx/geometry.hpp"
#include "base/gfx/state_buffer.hpp"
#include "main/show/skier_shadow.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>

namespace {

// The view's transform to pixels of a picture of that size.
sTransformSet PixelTransform(const sViewport& view, float width, float height)
{
  const float pixels[4] = {0, 0, width, height};
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(view, pixels);
  sMatrix33 identity;
  identity.Identity();
  transform.SetObject(identity, sFVector{0, 0, 0});
  transform.UpdateModelView();
  return transform;
}

TEST(ShadowPassGeometry, TheCastLaysPointsAlongTheLightOntoThePlane)
{
  const sFVector light = SkierShadow::kLight;
  const sFMatrix cast = ShadowPass::CastMatrix(light, 2.0f);
  const struct {
    sFVector point;
    float along;  // how far it moves along the light's horizontal part, per unit of -ly
  } cases[] = {{{1, 2, 3}, 0.0f}, {{1, 3, 3}, 1.0f}, {{-4, 5.5f, 0}, 3.5f}};
  for (const auto& c : cases) {
    sFVector p = c.point;
    p.Transform(cast);
    const float t = -c.along / light.y;  // the light travels this far to fall c.along
    EXPECT_NEAR(p.x, c.point.x + light.x * t, 1e-5f);
    EXPECT_NEAR(p.y, c.point.y, 1e-5f) << "the height is kept";
    EXPECT_NEAR(p.z, c.point.z + light.z * t, 1e-5f);
  }
}

TEST(ShadowPassGeometry, TheViewFromAboveSpansTheTarget)
{
  const sFVector centre = {10, 4, -20};
  const sTransformSet transform = PixelTransform(ShadowPass::ViewAbove(centre), 512, 512);
  const struct {
    sFVector offset;
    float x, y;  // pixels
  } cases[] = {
      {{0, 0, 0}, 256, 256},
      {{ShadowPass::kHalf, 0, 0}, 512, 256},
      {{0, 0, -ShadowPass::kHalf}, 256, 0},  // the picture's top lies toward -z
  };
  for (const auto& c : cases) {
    sFVector point = centre, screen;
    point.Add(c.offset);
    ASSERT_TRUE(transform.Project(point, screen));
    EXPECT_NEAR(screen.x, c.x, 0.5f);
    EXPECT_NEAR(screen.y, c.y, 0.5f);
  }
}

class ShadowPassDraw : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
  }
  void TearDown() override
  {
    pass.Exit();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  ShadowPass pass;
};

// A pole 1.8 m tall and 0.4 m thick standing at the origin on white snow,
// seen from 5 m above.
TEST_F(ShadowPassDraw, AnUprightFiguresShadowLiesAwayFromTheSun)
{
  ASSERT_TRUE(pass.Init(false));
  EXPECT_LE(pass.Size(), ShadowPass::kSmall) << "the device may give a smaller target";
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  constexpr float w = 0.2f, h = 1.8f;
  const Vertex quads[8] = {
      {-w, h, 0, 0xFFFFFFFF, 0, 0}, {w, h, 0, 0xFFFFFFFF, 1, 0}, {-w, 0, 0, 0xFFFFFFFF, 0, 1},
      {w, 0, 0, 0xFFFFFFFF, 1, 1},  {0, h, -w, 0xFFFFFFFF, 0, 0}, {0, h, w, 0xFFFFFFFF, 1, 0},
      {0, 0, -w, 0xFFFFFFFF, 0, 1}, {0, 0, w, 0xFFFFFFFF, 1, 1},
  };
  sGeometry* pole = Geometry();
  const sFVector light = SkierShadow::kLight;
  const sFVector feet = {0, 0, 0};
  pass.Render(feet, light, [&](const sViewport&, const sFMatrix& cast, sMaterial* material) {
    pole->Begin();
    pole->AddQuads24(quads, 2);
    pole->End();
    engine.AddJob(pole, material, &cast);
  });
  sViewport view = ViewFromAbove(5);
  view.clearColour = 0xFFFFFFFF;
  engine.BeginView(view, nullptr, nullptr);
  pass.Paint(ShadowUnder(feet, 0.0f, 1.0f), sFVector{0, 1, 0});
  engine.EndView();
  engine.EndFrame();
  Shoot();

  const sTransformSet transform = PixelTransform(view, float(kWidth), float(kHeight));
  auto level = [&](float along) {
    // A point of the snow `along` metres from the feet along the light.
    const float t = along / std::sqrt(light.x * light.x + light.z * light.z);
    sFVector screen;
    EXPECT_TRUE(transform.Project(sFVector{light.x * t, 0, light.z * t}, screen));
    return int(Pixel(int(screen.x), int(screen.y)) & 0xFF);
  };
  EXPECT_LT(level(0.8f), 128) << "the shadow of the pole's middle";
  EXPECT_EQ(level(-0.8f), 255) << "the sun's side";
  EXPECT_EQ(level(2.2f), 255) << "beyond the shadow of its top (1.8 m up: 1.76 m along)";
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
}

}  // namespace
