// The render-target compositor as the race drives it: slots by type, the
// disabled latch, and the frame's blit limit.
#include "base/draw/render_target_compositor.hpp"
#include "tests/support/harness.hpp"

namespace {

TEST(Compositor, SlotsOfTheFiveTypesAndTheDisabledLatch)
{
  RenderTargetCompositor compositor;
  EXPECT_FALSE(compositor.IsDisabled());
  compositor.CreateSlot(0, RenderTargetCompositor::kScreen16);
  compositor.CreateSlot(1, RenderTargetCompositor::kBackBuffer);
  compositor.CreateSlot(2, RenderTargetCompositor::k512x256);
  compositor.CreateSlot(3, RenderTargetCompositor::k512x256);
  EXPECT_FALSE(compositor.IsDisabled());
  EXPECT_EQ(compositor.SlotTypeOf(1), RenderTargetCompositor::kBackBuffer);

  struct Case {
    int slot, type;
  };
  for (Case c : {Case{0, 0}, Case{0, 6}, Case{-1, 2}, Case{16, 2}}) {
    RenderTargetCompositor failed;
    failed.CreateSlot(c.slot, c.type);
    EXPECT_TRUE(failed.IsDisabled()) << c.slot << " " << c.type;
    // The latch holds through later good slots.
    failed.CreateSlot(0, RenderTargetCompositor::kScreen24);
    EXPECT_TRUE(failed.IsDisabled());
    EXPECT_FATAL(failed.GetSceneTexture(), "Assertion");
  }
  compositor.Release();
  EXPECT_EQ(compositor.SlotTypeOf(0), RenderTargetCompositor::kNone);
}

TEST(Compositor, AFrameHoldsAtMost64Blits)
{
  RenderTargetCompositor compositor;
  compositor.CreateSlot(0, RenderTargetCompositor::kScreen16);
  compositor.BeginFrame(nullptr);
  EXPECT_TRUE(compositor.InFrame());
  for (int i = 0; i < RenderTargetCompositor::kBlits / 4; i++) {
    compositor.BlitMode21(1, 0, 0xFFFFFFFF);
    compositor.BlitMode23(2, 1, 0xFFFFFFFF);
    compositor.BlitMode3(3, 2, 0xFFFFFFFF);
    compositor.BlitOffsetPair(0, 3, 3, 1.0f, 0xFFFFFFFF);
  }
  EXPECT_EQ(compositor.BlitCount(), RenderTargetCompositor::kBlits);
  EXPECT_FATAL(compositor.BlitMode3Alt(0, 1, 0), "Assertion");
  EXPECT_FATAL(compositor.BlitMode3(0, RenderTargetCompositor::kSlots, 0), "Assertion");
  compositor.EndFrame();
  // A new frame starts counting again.
  compositor.BeginFrame(nullptr);
  compositor.BlitMode3Alt(0, 1, 0);
  EXPECT_EQ(compositor.BlitCount(), 1);
  compositor.EndFrame();
  EXPECT_FALSE(compositor.InFrame());
}

}  // namespace
