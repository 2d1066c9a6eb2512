// The static painter drawn headless: a part lands where the view's
// transform puts it, taken parts are drawn only through their taker, and
// parts outside the view queue no job.
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kClear = 0x000000;
constexpr uint32_t kColours[2] = {0xFF30D050, 0xFFD03080};

class StaticPainterDraw : public GfxTest {
protected:
  StaticPainterDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(160, 120, WF_DIRECT3D);
    // Two parts, each a square of 0.6 around its origin facing the camera.
    const uint32_t keys[2] = {0x10, 0x20};
    painter_ = sNEW(sStaticPainter);
    painter_->SetParts(keys, 2);
    sMaterial* material = sNEW(sMaterial);
    material->shadingMode = 1;
    material->flags = 0x8;
    for (int i = 0; i < 2; i++) {
      sGeometry* geometry = sNEW(sGeometry);
      const float h = 0.3f;
      const ColourVertex vertices[4] = {{-h, h, 0, kColours[i]}, {h, h, 0, kColours[i]},
                                        {-h, -h, 0, kColours[i]}, {h, -h, 0, kColours[i]}};
      geometry->AllocMemory(4, 6, GF_DIFFUSE | sKindFlags(GK_TRIANGLES));
      std::memcpy(geometry->vertices, vertices, sizeof vertices);
      const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
      std::memcpy(geometry->indices, indices, sizeof indices);
      painter_->SetMesh(i, geometry, material);
      geometry->Release();
    }
    material->Release();
    painter_->BuildBounds();
    view_ = View();
    view_.clearColour = 0xFF000000 | kClear;
    transform_.Init();
    transform_.SetFromViewport(view_, nullptr);
  }
  void TearDown() override
  {
    sRelease(painter_);
    GfxTest::TearDown();
  }
  // One frame of what `queue` adds to the view.
  template <class F>
  void Draw(F queue)
  {
    engine.BeginView(view_, nullptr, nullptr);
    queue();
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }
  // The pixel a world point is projected to.
  uint32_t PixelAt(const sFVector& world)
  {
    sTransformSet at = transform_;
    sMatrix33 identity;
    identity.Identity();
    at.SetObject(identity, sFVector{0, 0, 0});
    at.UpdateModelView();
    sFVector screen;
    EXPECT_TRUE(at.Project(world, screen));
    return Pixel(int(std::floor(screen.x * float(shotWidth))), int(std::floor(screen.y * float(shotHeight))));
  }

  sStaticPainter* painter_ = nullptr;
  sViewport view_;
  sTransformSet transform_;
};

// A taken part drawn at a position and rotation: its middle is where the
// transform projects it, its colour; beside it (0.5 away) the clear colour.
TEST_F(StaticPainterDraw, TakenPartsDrawAtTheViewsObjectTransform)
{
  sStaticPart* list = painter_->TakeParts(0x20, 0xFFFFFFFF);
  ASSERT_NE(list, nullptr);
  const sFVector places[] = {{0.0f, 0.0f, -5.0f}, {1.5f, -0.8f, -6.0f}, {-2.0f, 1.0f, -8.0f}};
  for (const sFVector& place : places) {
    SCOPED_TRACE(testing::Message() << place.x << ", " << place.y << ", " << place.z);
    sMatrix33 turned;
    turned.Identity();
    turned.m[0][0] = turned.m[1][1] = 0.8f;  // a turn about z keeps the middle
    turned.m[0][1] = 0.6f, turned.m[1][0] = -0.6f;
    Draw([&] {
      transform_.SetObject(turned, place);
      transform_.UpdateModelView();
      painter_->PaintParts(&transform_, list, 0x80000004);
      EXPECT_EQ(sJobCount(), 2);  // the view's begin and the part
    });
    EXPECT_TRUE(NearColour(PixelAt(place), kColours[1], 8));
    for (float dx : {-0.6f, 0.6f})
      EXPECT_EQ(PixelAt(sFVector{place.x + dx, place.y, place.z}), kClear) << dx;
  }
}

// Paint draws the untaken parts (all of them, or those of a key) at their
// own coordinates, never a taken part; a part outside the view queues no
// job.
TEST_F(StaticPainterDraw, PaintDrawsTheUntakenPartsInWorldSpace)
{
  // The parts sit at the world origin: move the camera back instead.
  view_.position = sFVector{0.0f, 0.0f, 5.0f};
  transform_.SetFromViewport(view_, nullptr);
  Draw([&] { painter_->Paint(&transform_, 0x10); });
  EXPECT_TRUE(NearColour(PixelAt(sFVector{0, 0, 0}), kColours[0], 8));

  painter_->TakeParts(0x10, 0xFFFFFFFF);
  Draw([&] { painter_->Paint(&transform_, 0); });
  EXPECT_TRUE(NearColour(PixelAt(sFVector{0, 0, 0}), kColours[1], 8)) << "the untaken one";

  // Looking away: nothing is queued.
  view_.position = sFVector{0.0f, 0.0f, -5.0f};
  transform_.SetFromViewport(view_, nullptr);
  Draw([&] {
    painter_->Paint(&transform_, 0);
    EXPECT_EQ(sJobCount(), 1);  // the view's begin
  });
}

}  // namespace
