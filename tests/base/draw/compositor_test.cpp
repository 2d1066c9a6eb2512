// The render-target compositor drawn headless: its slots and their sizes,
// the disabled latch when a target cannot be made, the frame's blit limit,
// what each fixed blit draws (read back through the back buffer) and the
// blur.
#include "base/draw/render_target_compositor.hpp"

#include "base/core/rect.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace {

using namespace platform::gpu;
using Compositor = RenderTargetCompositor;

// The slots of the read-back cases: the back buffer and two display-sized
// targets, each drawn 1:1 onto the back buffer.
constexpr int kBack = 0, kSource = 1, kTarget = 2;

class CompositorTest : public GfxTest {
protected:
  CompositorTest() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    savedSystem_ = sSys;
    sSys = &system_;
    UseRecordingAdapter(&plan);
    Open(kWidth, kHeight, WF_DIRECT3D);
    sResetStateBuffers();
    compositor = std::make_unique<Compositor>();
  }
  void TearDown() override
  {
    compositor.reset();
    sSys = savedSystem_;
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // The back buffer and two display-sized targets without depth.
  void MakeReadBackSlots()
  {
    compositor->CreateSlot(kBack, Compositor::kBackBuffer);
    compositor->CreateSlot(kSource, Compositor::kScreenNoDepth);
    compositor->CreateSlot(kTarget, Compositor::kScreenNoDepth);
    ASSERT_FALSE(compositor->IsDisabled());
  }
  // One frame: the blits `queue` adds, then the target slot shown on the
  // back buffer as it is, and the screenshot.
  void Shown(const std::function<void()>& queue)
  {
    compositor->BeginFrame(nullptr);
    queue();
    compositor->BlitMode3(kBack, kTarget, 0xFFFFFFFF);
    compositor->EndFrame();
    engine.EndFrame();
    Shoot();
  }
  void Fill(int slot, uint32_t colour) { engine.ClearTarget(compositor->SlotTexture(slot), colour, 1); }

  std::unique_ptr<Compositor> compositor;

private:
  sSystem system_;
  sSystem* savedSystem_ = nullptr;
};

TEST_F(CompositorTest, SlotsTakeTheSizesOfTheirTypes)
{
  struct Case {
    int type;
    int width, height;
    bool texture;
  } cases[] = {
      {Compositor::kBackBuffer, kWidth, kHeight, false},
      {Compositor::kScreen, kWidth, kHeight, true},
      {Compositor::kScreenNoDepth, kWidth, kHeight, true},
      {Compositor::k512x256, 512, 256, true},
      {Compositor::k256x128, 256, 128, true},
  };
  for (int slot = 0; slot < 5; slot++) {
    const Case& c = cases[slot];
    SCOPED_TRACE(c.type);
    compositor->CreateSlot(slot, c.type);
    ASSERT_FALSE(compositor->IsDisabled());
    EXPECT_EQ(compositor->SlotType(slot), c.type);
    EXPECT_EQ(compositor->SlotWidth(slot), c.width);
    EXPECT_EQ(compositor->SlotHeight(slot), c.height);
    EXPECT_FLOAT_EQ(compositor->HalfTexelU(slot), 0.5f / float(c.width));
    EXPECT_FLOAT_EQ(compositor->HalfTexelV(slot), 0.5f / float(c.height));
    EXPECT_EQ(compositor->SlotTexture(slot) != nullptr, c.texture);
    if (c.texture) {
      EXPECT_EQ(compositor->SlotTexture(slot)->width, c.width);
      EXPECT_EQ(compositor->SlotTexture(slot)->height, c.height);
    }
  }
  EXPECT_EQ(compositor->GetSceneTexture(), compositor->SlotTexture(1)) << "the first slot of type 2";
  EXPECT_FATAL(compositor->CreateSlot(1, Compositor::kScreen), "Assertion");
  EXPECT_FATAL(compositor->CreateSlot(Compositor::kSlots, Compositor::kScreen), "Assertion");
  EXPECT_FATAL(compositor->CreateSlot(-1, Compositor::kScreen), "Assertion");
  EXPECT_FATAL(compositor->CreateSlot(6, 0), "Assertion");
  EXPECT_FATAL(compositor->CreateSlot(6, 6), "Assertion");

  // A back buffer drawn into a pixel rectangle takes the rectangle's size.
  const sIRect rect{0, 0, 640, 480};
  compositor->BeginFrame(&rect);
  EXPECT_EQ(compositor->SlotWidth(0), 640);
  EXPECT_EQ(compositor->SlotHeight(0), 480);
  EXPECT_FLOAT_EQ(compositor->HalfTexelU(0), 0.5f / 640.0f);
  EXPECT_FLOAT_EQ(compositor->HalfTexelV(0), 0.5f / 480.0f);
  EXPECT_EQ(compositor->SlotWidth(1), kWidth) << "a target keeps the display size";
  compositor->EndFrame();
  compositor->BeginFrame(nullptr);
  EXPECT_EQ(compositor->SlotWidth(0), kWidth);
  compositor->EndFrame();
  sDropFrame();
}

// A target that cannot be made disables the compositor for good: later
// slots are not made, and every use but its release is an assertion. The
// owner deletes it.
TEST_F(CompositorTest, AFailedTargetDisablesTheCompositor)
{
  compositor->CreateSlot(0, Compositor::kBackBuffer);
  plan.refuseTexture = [](Format, uint32_t usage) { return (usage & USAGE_RENDERTARGET) != 0; };
  compositor->CreateSlot(1, Compositor::kScreen);
  EXPECT_TRUE(compositor->IsDisabled());
  EXPECT_EQ(compositor->SlotType(1), Compositor::kNone);
  plan.refuseTexture = nullptr;
  compositor->CreateSlot(2, Compositor::k512x256);
  EXPECT_TRUE(compositor->IsDisabled());
  EXPECT_EQ(compositor->SlotType(2), Compositor::kNone) << "nothing is made once disabled";
  EXPECT_EQ(compositor->SlotTexture(2), nullptr);
  EXPECT_FATAL(compositor->CreateSlot(0, Compositor::kScreen), "Assertion");  // a taken slot
  EXPECT_FATAL(compositor->BeginFrame(nullptr), "Assertion");
  EXPECT_FATAL(compositor->GetSceneTexture(), "Assertion");
  EXPECT_FATAL(compositor->BlitMode3(0, 0, 0), "Assertion");
  EXPECT_FATAL(compositor->EndFrame(), "Assertion");
  compositor.reset();
}

TEST_F(CompositorTest, AFrameHoldsAtMost64Blits)
{
  MakeReadBackSlots();
  compositor->BeginFrame(nullptr);
  for (int i = 0; i < Compositor::kBlits; i++)
    compositor->BlitMode3(kTarget, kSource, 0xFFFFFFFF);
  EXPECT_EQ(compositor->BlitCount(), Compositor::kBlits);
  EXPECT_FATAL(compositor->BlitMode3(kTarget, kSource, 0xFFFFFFFF), "Assertion");
  compositor->EndFrame();
  engine.EndFrame();

  compositor->BeginFrame(nullptr);
  EXPECT_EQ(compositor->BlitCount(), 0);
  compositor->BlitOffsetPair(kTarget, kSource, kTarget, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(compositor->BlitCount(), 4) << "two passes of two blits";
  EXPECT_FATAL(compositor->BlitMode3(kTarget, 7, 0), "Assertion");  // an empty slot
  EXPECT_FATAL(compositor->BlitMode3(Compositor::kSlots, kSource, 0), "Assertion");
  compositor->EndFrame();
  engine.EndFrame();
}

// Each fixed blit of a known source (0.8, 0.4, 0.2) over a known target
// (0.25, 0.5, 0.75) in a grey colour.
TEST_F(CompositorTest, WhatEachFixedBlitDraws)
{
  using Blit = void (Compositor::*)(int, int, uint32_t);
  struct Case {
    const char* name;
    Blit blit;
    uint32_t colour;
    uint32_t expected;
  } cases[] = {
      {"3: the source x colour", &Compositor::BlitMode3, 0xFF808080, 0x66331A},
      {"3B: added by the colour's alpha", &Compositor::BlitMode3B, 0x80FFFFFF, 0xA6B3D9},
      {"3Alt: the scene over the glow, s s + d (1 - d)", &Compositor::BlitMode3Alt, 0xFFFFFFFF, 0xD3693A},
      {"3AltB: as 3Alt", &Compositor::BlitMode3AltB, 0xFFFFFFFF, 0xD3693A},
      {"21: the source + colour", &Compositor::BlitMode21, 0xFF404040, 0xFFA673},
      {"23: the source x colour x 2", &Compositor::BlitMode23, 0xFF808080, 0xCC6633},
      {"fill 1: the target x colour", &Compositor::BlitFill1, 0xFF808080, 0x204060},
      {"fill 2: the target x colour x 2", &Compositor::BlitFill2, 0xFF808080, 0x4080BF},
  };
  MakeReadBackSlots();
  for (const Case& c : cases) {
    Shown([&] {
      Fill(kSource, 0xFFCC6633);
      Fill(kTarget, 0xFF4080BF);
      (compositor.get()->*c.blit)(kTarget, kSource, c.colour);
    });
    EXPECT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2), c.expected, 3)) << c.name << ": " << std::hex
                                                                           << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(Pixel(0, 0), Pixel(kWidth - 1, kHeight - 1)) << c.name << ": the whole slot";
  }
}

// One bright texel blurred: it spreads to its neighbours in both
// directions, and the picture keeps its brightness.
TEST_F(CompositorTest, ABlurSpreadsABrightTexelAndKeepsTheBrightness)
{
  MakeReadBackSlots();
  compositor->CreateSlot(3, Compositor::kScreenNoDepth);
  const int cx = kWidth / 2, cy = kHeight / 2;
  // The bright texel: the target cleared black, then one pixel of it white.
  sTexture* texture = compositor->SlotTexture(kTarget);
  Shown([&] {
    Fill(kTarget, 0xFF000000);
    sViewport view = View();
    view.clearColour = 0xFFFFFFFF;
    view.x0 = float(cx) / kWidth;
    view.y0 = float(cy) / kHeight;
    view.x1 = (float(cx) + 1.5f) / kWidth;  // cut to one whole pixel
    view.y1 = (float(cy) + 1.5f) / kHeight;
    view.clearFlags = 1;
    engine.BeginView(view, texture, nullptr);
    engine.EndView();
  });
  ASSERT_EQ(Pixel(cx, cy), 0xFFFFFFu);
  ASSERT_EQ(Pixel(cx + 1, cy), 0u);

  // Taps half a texel and one and a half texels away: each spreads over two
  // texels.
  Shown([&] { compositor->BlitOffsetPair(kTarget, kTarget, 3, 1.0f, 0xFFFFFFFF); });
  int total = 0;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      total += int(Pixel(x, y) & 0xFF);
  EXPECT_NEAR(total, 255, 255 * 5 / 100) << "the brightness kept";
  EXPECT_LT(Pixel(cx, cy) & 0xFF, 0x40u) << "the texel spread";
  for (int d : {1, 2})
    for (auto [dx, dy] : {std::pair{d, 0}, std::pair{-d, 0}, std::pair{0, d}, std::pair{0, -d}})
      EXPECT_GT(Pixel(cx + dx, cy + dy) & 0xFF, 0u) << dx << ", " << dy;
  EXPECT_EQ(Pixel(cx + 3, cy) & 0xFF, 0u) << "not beyond the far taps";
  EXPECT_EQ(Pixel(cx, cy - 3) & 0xFF, 0u) << "not beyond the far taps";
}

// The scene target (type 2) has a depth buffer: a near quad drawn before a
// far one stays in front. Type 3 has none: the later quad covers.
TEST_F(CompositorTest, TheSceneTargetKeepsTheDepthOrder)
{
  compositor->CreateSlot(kBack, Compositor::kBackBuffer);
  compositor->CreateSlot(kSource, Compositor::kScreen);
  compositor->CreateSlot(kTarget, Compositor::kScreenNoDepth);
  ASSERT_FALSE(compositor->IsDisabled());
  constexpr uint32_t kNear = 0xFFE02020, kFar = 0xFF2040E0;
  auto quad = [&](float z, float half, uint32_t colour) {
    const ColourVertex v[4] = {
        {-half, half, z, colour}, {half, half, z, colour}, {-half, -half, z, colour}, {half, -half, z, colour}};
    return QuadGeometry(Geometry(), v, sizeof v[0], sKindFlags(GK_TRIANGLES) | GF_DIFFUSE);
  };
  sGeometry* nearQuad = quad(-2.0f, 0.5f, kNear);
  sGeometry* farQuad = quad(-5.0f, 8.0f, kFar);
  sMaterial* opaque = Material();
  opaque->shadingMode = 1;
  opaque->flags = 0x8;  // no culling, depth tested and written
  sFMatrix identity;
  identity.Identity();
  for (int slot : {kSource, kTarget}) {
    compositor->BeginFrame(nullptr);
    sViewport view = View();
    view.clearColour = 0xFF000000;
    engine.BeginView(view, compositor->SlotTexture(slot), nullptr);
    engine.AddJob(nearQuad, opaque, &identity);
    engine.AddJob(farQuad, opaque, &identity)->layer = 1;  // painted after the near one
    engine.EndView();
    compositor->BlitMode3(kBack, slot, 0xFFFFFFFF);
    compositor->EndFrame();
    engine.EndFrame();
    Shoot();
    uint32_t expected = slot == kSource ? kNear : kFar;
    EXPECT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2), expected & 0xFFFFFF, 3))
        << slot << ": " << std::hex << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(NearColour(Pixel(2, 2), kFar & 0xFFFFFF, 3)) << "the far quad around it";
  }
}

}  // namespace
