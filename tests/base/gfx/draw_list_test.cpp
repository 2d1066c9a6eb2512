// Draw lists: recording, expansion into one dynamic draw, and the frame end.
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>

namespace {

using namespace platform::gpu;

// Records grids, quads and billboards into a geometry's command list, then checks the pixels they
// leave and the list's state around a frame. A list goes through Begin, the Add calls and End; a
// job then draws it, and the frame end empties it. The commands share one buffer per frame, so a
// test that stops before the frame end drops the frame by hand. Most tests draw in window pixels;
// the billboard test uses the camera of a view it opens itself.
struct Vertex16 {
  float x, y, z;
  uint32_t colour;
};
struct Vertex24 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
// Carries a normal where the unlit layouts have a colour, so its commands cannot share one draw
// with theirs.
struct LitVertex32 {
  float x, y, z, nx, ny, nz, u, v;
};

constexpr StateValue kNoCulling = {sRenderStateIndex(RS_CULLMODE), CULL_NONE};

struct DrawLists : GfxTest {
  // The texture was made by the device, so its reference is dropped before the base class tears
  // down. It is null in tests that did not call Halves.
  void TearDown() override
  {
    if (texture_)
      texture_->Release();
    GfxTest::TearDown();
  }
  // Red on the left half, green on the right.
  Texture* Halves()
  {
    EXPECT_FALSE(Failed(sGfx.device->CreateTexture(2, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture_)));
    LockedRect locked{};
    EXPECT_FALSE(Failed(texture_->LockRect(0, locked, nullptr, 0)));
    const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    // Both texels sit in the single row of a 2x1 texture, so the copy can ignore the row pitch.
    std::memcpy(locked.bits, texels, sizeof texels);
    EXPECT_FALSE(Failed(texture_->UnlockRect(0)));
    return texture_;
  }
  Texture* texture_ = nullptr;
};

TEST_F(DrawLists, AListOfCommandsDrawsInOneLockAndOneCall)
{
  // A 2x2 grid (one cell) on the left, two quads on the right.
  const Vertex24 grid[4] = {{2, 2, 0.5f, 0xFFFFFFFF, 0, 0},
                            {20, 2, 0.5f, 0xFFFFFFFF, 0, 0},
                            {2, 20, 0.5f, 0xFFFFFFFF, 0, 0},
                            {20, 20, 0.5f, 0xFFFFFFFF, 0, 0}};
  // Corners run top left, top right, bottom left, bottom right. Quad 0 spans x 30 to 38 and quad 1
  // x 42 to 50, which leaves pixel 40 between them black.
  Vertex24 quads[8];
  for (int q = 0; q < 2; q++)
    for (int c = 0; c < 4; c++)
      quads[q * 4 + c] = Vertex24{30.0f + 12.0f * float(q) + ((c & 1) ? 8.0f : 0.0f), c >= 2 ? 20.0f : 2.0f, 0.5f,
                                  0xFF00FF00, 0, 0};
  sGeometry* list = Geometry();
  EXPECT_EQ(list->Begin(), LS_IDLE);
  list->AddGrid24(grid, 2, 2, 2);
  list->AddQuads24(quads, 2);
  list->End();
  // The grid counts for 9 although it has 4 vertices, the quads for their exact 8: 17 against 12
  // real ones.
  EXPECT_EQ(list->listVertexCount, 9 + 8) << "bounds above the real counts";
  sDrawCommand* first = list->listHead;
  ASSERT_TRUE(first && first->next && !first->next->next);
  Frame(0xFF000000, [&] {
    AddStateJob(list, {kNoCulling}, true);
    AddStateJob(list, {kNoCulling}, true);  // a second draw in the frame reuses the expansion
  });
  sRenderStats stats;
  engine.GetStats(stats);
  EXPECT_EQ(stats.counter[STAT_LOCKDYN], 1u) << "expanded once";
  // One grid cell is 2 triangles and two quads are 4. The sum stays 6 although two jobs draw the
  // list, since triangles are counted at the expansion.
  EXPECT_EQ(stats.counter[STAT_ADDTRI], 2u + 4u);
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(34, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(46, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(40, 10), 0x000000u) << "between the quads";
  EXPECT_EQ(list->recordState, LS_IDLE) << "the frame end empties the list";
  EXPECT_EQ(list->listHead, nullptr);
  EXPECT_EQ(sCommandBytes(), 0);
}

TEST_F(DrawLists, TheCompactLayoutsGainTextureCoordinates)
{
  // A grid of 16-byte vertices over the left half with the whole texture
  // across it, and a quad on the right that takes only the texture's right
  // half.
  const Vertex16 grid[4] = {
      {0, 0, 0.5f, 0xFFFFFFFF}, {32, 0, 0.5f, 0xFFFFFFFF}, {0, 48, 0.5f, 0xFFFFFFFF}, {32, 48, 0.5f, 0xFFFFFFFF}};
  const Vertex16 quad[4] = {
      {32, 0, 0.5f, 0xFFFFFFFF}, {64, 0, 0.5f, 0xFFFFFFFF}, {32, 48, 0.5f, 0xFFFFFFFF}, {64, 48, 0.5f, 0xFFFFFFFF}};
  // The four numbers are u and v at the top left, then at the bottom right. Pixel 36 lies 4.5/32
  // into the quad, so with rightHalf its u is 0.5 + 0.14 * 0.5 = 0.57, in the green texel.
  const float whole[4] = {0, 0, 1, 1};
  const float rightHalf[4] = {0.5f, 0, 1, 1};
  sGeometry* list = Geometry();
  list->Begin();
  list->AddGrid16(grid, 2, 2, 2, whole);
  list->AddQuads16(quad, 1, rightHalf);
  list->End();
  Texture* texture = Halves();
  Frame(0xFF000000, [&] {
    // Stage 0 takes the texture alone, leaving the white vertex colour out, and clamping keeps
    // samples at the edges from wrapping round to the other colour.
    AddStateJob(list,
                {kNoCulling,
                 {sStageStateIndex(0, TSS_COLOROP), TOP_SELECTARG1},
                 {sStageStateIndex(0, TSS_COLORARG1), ARG_TEXTURE},
                 {sSamplerStateIndex(0, SAMP_ADDRESSU), TADDRESS_CLAMP}},
                true, texture);
  });
  EXPECT_EQ(Pixel(4, 20), 0xFF0000u) << "grid, left of its middle";
  EXPECT_EQ(Pixel(28, 20), 0x00FF00u) << "grid, right of its middle";
  EXPECT_EQ(Pixel(36, 20), 0x00FF00u) << "quad, the texture's right half only";
  EXPECT_EQ(Pixel(60, 20), 0x00FF00u);
}

TEST_F(DrawLists, BillboardsFaceTheCameraAndNeedNoIndicesOfTheirOwn)
{
  sBillboard billboards[2];
  sFVector centre{0, 0, -4};
  billboards[0].Init(centre, 1.0f, 0xFFFFFFFF);  // pixels 24-39, 16-31
  // One unit is 8 pixels at this depth, so x -2.5 lands 20 pixels left of the centre column 32, at
  // 12.
  sFVector aside{-2.5f, 0, -4};
  billboards[1].InitCell(aside, 0.5f, 0xFFFF0000, 3);
  EXPECT_EQ(billboards[1].u, 0.5f);
  EXPECT_EQ(billboards[1].v, 0.5f);
  sGeometry* list = Geometry();
  sViewport view = View();
  engine.BeginView(view, nullptr, nullptr);
  list->Begin();
  list->AddCameraBillboards(billboards, 2);
  list->End();
  AddStateJob(list, {kNoCulling});
  engine.EndView();
  engine.EndFrame();
  Shoot();
  EXPECT_EQ(Pixel(32, 24), 0xFFFFFFu);
  EXPECT_EQ(Pixel(25, 17), 0xFFFFFFu) << "near the top-left corner";
  EXPECT_EQ(Pixel(32, 17), 0xFFFFFFu) << "the top middle: the two triangles tile the square";
  EXPECT_EQ(Pixel(38, 30), 0xFFFFFFu) << "near the bottom-right corner";
  EXPECT_EQ(Pixel(42, 24), 0x000000u);
  EXPECT_EQ(Pixel(12, 24), 0xFF0000u) << "the second billboard at x -2.5";
  EXPECT_EQ(list->flags, sKindFlags(GK_QUADS) | GF_DIFFUSE | GF_ONE_PAIR);
  EXPECT_EQ(list->indexBuffer, nullptr) << "drawn with the static quad index buffer";
}

TEST_F(DrawLists, LitAndUnlitCommandsDoNotMix)
{
  const LitVertex32 lit[4] = {};
  const Vertex24 unlit[4] = {};
  sGeometry* list = Geometry();
  list->Begin();
  list->AddQuadsLit(lit, 1);
  // Recording accepts the mix, and so does End; the check comes when Draw expands the list.
  list->AddQuads24(unlit, 1);
  list->End();
  EXPECT_FATAL(list->Draw(), "Assertion");
  // No frame end follows the refused draw, so the recorded commands are dropped before the next
  // list begins.
  sDropFrame();

  sGeometry* lone = Geometry();
  lone->Begin();
  lone->AddGridLit(lit, 2, 2, 2);
  lone->End();
  Frame(0xFF000000, [&] { AddStateJob(lone, {}); });
  EXPECT_EQ(lone->flags, sKindFlags(GK_TRIANGLES) | GF_NORMAL | GF_ONE_PAIR);
  EXPECT_EQ(lone->indexCount, 6) << "a 2x2 grid is one cell";
}

TEST_F(DrawLists, RecordingMisuseIsRefused)
{
  const Vertex24 quad[4] = {};
  sGeometry* list = Geometry();
  EXPECT_FATAL(list->AddQuads24(quad, 1), "Assertion");
  EXPECT_FATAL(list->End(), "Assertion");
  list->Begin();
  EXPECT_FATAL(list->Begin(), "Assertion");
  list->End();
  // Begin returns the state it found: LS_IDLE for a fresh list, LS_CLOSED after an End in the same
  // frame.
  EXPECT_EQ(list->Begin(), LS_CLOSED) << "begun again after its end in the same frame";
  list->End();
  sDropFrame();
}

TEST_F(DrawLists, TheFramesCommandBufferOverflowIsFatal)
{
  constexpr int kQuads = 80000;  // 7.7 MB a command
  std::vector<Vertex24> quads(kQuads * 4);
  sGeometry* list = Geometry();
  list->Begin();
  list->AddQuads24(quads.data(), kQuads);
  // One command holds 80000 * 4 * 24 = 7680000 bytes. The first must fit and the second must not,
  // so a change to the buffer's size has to keep it between one and two commands, or kQuads must
  // change too.
  EXPECT_FATAL(list->AddQuads24(quads.data(), kQuads), "AddBuffer overflow");
  sDropFrame();
}

}  // namespace
