// Render jobs: their keys and sort, views, the frame end and present.
#include "base/core/memory.hpp"
#include "base/core/rect.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <algorithm>

namespace {

// Without GF_RHW the positions still go through a transform, so quads built with these flags serve
// both world space and the view pixel coordinates of a job without a matrix.
constexpr uint32_t kColourFlags = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE;
constexpr uint32_t kScreenFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE;

// The sorting code needs no window, only jobs and materials. The flag is set in the constructor
// because the test framework runs SetUp after it, and by then the fixture must know not to open
// one.
struct JobKeys : GfxTest {
  JobKeys() { openInSetUp = false; }
  sRenderJob Job(uint8_t kind, uint8_t view, int8_t layer, sMaterial* material)
  {
    // The empty braces zero the fields not set here, the key among them, so a job starts with no
    // leftover sort data.
    sRenderJob job{};
    job.kind = kind;
    job.view = view;
    job.layer = layer;
    job.material = material;
    return job;
  }
};

// The expected keys show the layout: the view in the top byte, a place within the view in the
// next, the texture number in the low half. Draws take layer + priority + 1 clamped to 1-254,
// which leaves 0 for what must come before the draws and 0xFF for what must follow them. In view 3
// the begin is 0x03000000, the end 0x03FF0000 and a copy 0x03FF0001, so the copy sorts behind the
// end.
TEST_F(JobKeys, KindLayerAndPriorityMakeTheKey)
{
  sMaterial* high = Material();
  high->drawPriority = 100;
  sMaterial* plain = Material();
  struct Case {
    sRenderJob job;
    uint32_t key;
  } cases[] = {
      {Job(RJ_DRAW, 0, 100, high), 254u << 16},  // 200 + 100 + 1 clamps to 254
      {Job(RJ_DRAW, 1, -10, plain), 1u << 24 | 1u << 16},  // -10 + 0 + 1 clamps to 1
      {Job(RJ_DRAW, 2, 5, plain), 2u << 24 | 6u << 16},
      {Job(RJ_BEGINVIEW, 3, 0, nullptr), 3u << 24},
      {Job(RJ_ENDVIEW, 3, 0, nullptr), 3u << 24 | 0xFF0000},
      {Job(RJ_COPY, 3, 0, nullptr), 3u << 24 | 0xFF0001},
      {Job(RJ_SURFACECOPY, 4, 0, nullptr), 4u << 24 | 1},
  };
  cases[0].job.layer = 100;
  // The priority is read through the material pointer when sKeyJobs runs, not when the job is
  // built, so this late change counts for the first row: 100 + 200 + 1 = 301, cut to 254.
  high->drawPriority = 200;  // layer 100 + priority 200 + 1 is beyond 254 as well
  for (Case& c : cases) {
    sKeyJobs(&c.job, 1);
    EXPECT_EQ(c.job.key, c.key) << int(c.job.kind);
  }
}

// The low half of a draw's key groups jobs by their first texture, which saves texture changes.
// Numbers go out in the order the jobs are met, so `second` gets 1 although it was created later,
// and `first` gets 2.
TEST_F(JobKeys, TexturesAreNumberedByFirstUseAndEqualKeysKeepTheirOrder)
{
  sTexture* first = sNEW(sTexture);
  sTexture* second = sNEW(sTexture);
  sMaterial* a = Material();
  sMaterial* b = Material();
  sMaterial* c = Material();
  a->SetTexture(0, second);
  b->SetTexture(0, first);
  c->SetTexture(0, second);  // shares a's first texture
  // The materials keep the textures in use from here on: the loop below still writes sortNumber
  // through them.
  first->Release();
  second->Release();
  sRenderJob jobs[5] = {Job(RJ_DRAW, 0, 0, a), Job(RJ_DRAW, 0, 0, b), Job(RJ_DRAW, 0, 0, c),
                        Job(RJ_DRAW, 0, 0, a), Job(RJ_BEGINVIEW, 0, 0, nullptr)};
  // The number lives in the texture itself and would outlast a sort, so it is put back to -1
  // before keying. The begin-view job has no material and is passed over.
  for (sRenderJob& job : jobs)
    if (job.material)
      job.material->textures[0]->sortNumber = -1;
  // Layer 0 and priority 0 give the middle byte 1, so the keys become 0x10001, 0x10002, 0x10001,
  // 0x10001 and, for the begin-view job, 0.
  sKeyJobs(jobs, 5);
  EXPECT_EQ(jobs[0].key & 0xFFFF, 1u);
  EXPECT_EQ(jobs[1].key & 0xFFFF, 2u);
  EXPECT_EQ(jobs[2].key, jobs[0].key) << "two materials sharing a first texture";
  sRenderJob* order[5];
  sSortJobs(jobs, 5, order);
  // Key 0 comes first, then the three jobs with 0x10001 in the order they were given (0, 2, 3),
  // then 0x10002. An unstable sort could swap the three equal ones.
  std::vector<sRenderJob*> expected = {&jobs[4], &jobs[0], &jobs[2], &jobs[3], &jobs[1]};
  EXPECT_EQ(std::vector<sRenderJob*>(order, order + 5), expected);
}

// ---------------------------------------------------------------- frames

struct RenderFrame : GfxTest {};

TEST_F(RenderFrame, AClearedViewFillsTheWindow)
{
  // The samples are the four corners of the 64 x 48 window and a point near the middle, so a clear
  // that is off by one row or column shows up.
  Frame(0xFF336699, [] {});
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {31, 23}})
    EXPECT_EQ(Pixel(x, y), 0x336699u) << x << "," << y;
}

TEST_F(RenderFrame, FullScreenFramesShowTheLatestImage)
{
  // Full screen the shown image and the back buffer change places at every
  // present.
  Close();
  // The fixture has already opened a windowed device, which has to be closed before the
  // full-screen one can be opened.
  Open(kWidth, kHeight, WF_DIRECT3D | WF_FULLSCREEN);
  // Each colour differs from the one before, so reading the buffer of the previous frame gives a
  // mismatch. Four frames take both buffers through the exchange more than once.
  for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u}) {
    Frame(colour, [] {});
    EXPECT_EQ(Pixel(5, 5), colour & 0xFFFFFF);
    EXPECT_EQ(Pixel(60, 40), colour & 0xFFFFFF);
  }
}

TEST_F(RenderFrame, AWindowedBackBufferKeepsItsPixelsOverPresents)
{
  Frame(0xFFFF0000, [] {});
  // A frame that clears only the left half, then one that clears nothing.
  sViewport left = View();
  left.x1 = 0.5f;
  left.clearColour = 0xFF0000FF;
  sViewport none = View();
  none.clearFlags = 0;
  // The first pass turns the left half blue and leaves the right half red. The second has
  // clearFlags 0, so both halves must survive a present with nothing painted, and the same
  // expectations hold for both passes.
  for (const sViewport& view : {left, none}) {
    engine.BeginView(view, nullptr, nullptr);
    engine.EndView();
    engine.EndFrame();
    Shoot();
    EXPECT_EQ(Pixel(5, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(60, 40), 0xFF0000u) << "what no view cleared keeps the earlier frame";
  }
}

// The shared edge at 0.5 x 64 = 32 belongs to the right view alone: pixel 31 is the last red one
// and pixel 32 the first blue one, with no gap or overlap.
TEST_F(RenderFrame, TwoViewsKeepToTheirViewports)
{
  sViewport left = View(), right = View();
  left.x1 = 0.5f;
  left.clearColour = 0xFFFF0000;
  right.x0 = 0.5f;
  right.clearColour = 0xFF0000FF;
  engine.BeginView(left, nullptr, nullptr);
  engine.EndView();
  engine.BeginView(right, nullptr, nullptr);
  engine.EndView();
  engine.EndFrame();
  Shoot();
  EXPECT_EQ(Pixel(0, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(31, 40), 0xFF0000u);
  EXPECT_EQ(Pixel(32, 10), 0x0000FFu);
  EXPECT_EQ(Pixel(63, 40), 0x0000FFu);
}

TEST_F(RenderFrame, PreTransformedAndPixelQuadsLandOnExactPixels)
{
  // Pixel centres lie on whole coordinates: a quad from 10 to 20 covers
  // pixels 10 to 19, one from 9.5 to 19.5 the same ones.
  struct Quad {
    float x0, y0;
    bool pretransformed;
    uint32_t colour;
    // Kept apart from x0 and y0 because rounding differs from truncation here: 49.5 starts at
    // pixel 50, the first centre inside the quad.
    int px, py;  // the first pixel covered
  } quads[] = {
      {10, 10, true, 0xFF00FF00, 10, 10},
      {30, 10, false, 0xFFFFFF00, 30, 10},
      {49.5f, 9.5f, true, 0xFF00FFFF, 50, 10},
      {9.5f, 29.5f, false, 0xFFFF00FF, 10, 30},
  };
  std::vector<sGeometry*> geometries;
  for (const Quad& q : quads) {
    // Every quad is 10 units wide and high, also at half coordinates, so 10 x 10 pixels are
    // expected for each of the four.
    float x1 = q.x0 + 10, y1 = q.y0 + 10;
    if (q.pretransformed) {
      const ScreenVertex v[4] = {{q.x0, q.y0, 0.5f, 1, q.colour},
                                 {x1, q.y0, 0.5f, 1, q.colour},
                                 {q.x0, y1, 0.5f, 1, q.colour},
                                 {x1, y1, 0.5f, 1, q.colour}};
      geometries.push_back(QuadGeometry(Geometry(), v, sizeof v[0], kScreenFlags));
    } else {
      const ColourVertex v[4] = {
          {q.x0, q.y0, 0.5f, q.colour}, {x1, q.y0, 0.5f, q.colour}, {q.x0, y1, 0.5f, q.colour}, {x1, y1, 0.5f, q.colour}};
      geometries.push_back(QuadGeometry(Geometry(), v, sizeof v[0], kColourFlags));
    }
  }
  Frame(0xFF000000, [&] {
    for (sGeometry* geometry : geometries)
      engine.AddJob(geometry, Material(), nullptr);  // no matrix: view pixel coordinates
  });
  // A wrong pixel inside a quad ends the test at once instead of reporting up to 100 mismatches.
  // The one-pixel border around it must still be black, which catches a quad that is a row or
  // column too large.
  for (const Quad& q : quads) {
    uint32_t colour = q.colour & 0xFFFFFF;
    for (int y = q.py; y < q.py + 10; y++)
      for (int x = q.px; x < q.px + 10; x++)
        ASSERT_EQ(Pixel(x, y), colour) << x << "," << y;
    for (int i = 0; i < 10; i++) {
      EXPECT_EQ(Pixel(q.px - 1, q.py + i), 0u) << "left of " << q.px;
      EXPECT_EQ(Pixel(q.px + 10, q.py + i), 0u) << "right of " << q.px;
      EXPECT_EQ(Pixel(q.px + i, q.py - 1), 0u) << "above " << q.py;
      EXPECT_EQ(Pixel(q.px + i, q.py + 10), 0u) << "below " << q.py;
    }
  }
}

// The view maps x / depth x 32 pixels from the centre: 1 / 4 gives 8 pixels to each side of 32 for
// green, 3 / 6 gives 16 to the right of it for red. The overlap is therefore pixels 32-39.
TEST_F(RenderFrame, TheNearerQuadHidesTheFartherOneInEitherOrder)
{
  // Green at depth 4 covers pixels 24-39, red at depth 6 pixels 32-47.
  const ColourVertex nearQuad[4] = {
      {-1, 1, -4, 0xFF00FF00}, {1, 1, -4, 0xFF00FF00}, {-1, -1, -4, 0xFF00FF00}, {1, -1, -4, 0xFF00FF00}};
  const ColourVertex farQuad[4] = {
      {0, 1.5f, -6, 0xFFFF0000}, {3, 1.5f, -6, 0xFFFF0000}, {0, -1.5f, -6, 0xFFFF0000}, {3, -1.5f, -6, 0xFFFF0000}};
  sGeometry* green = QuadGeometry(Geometry(), nearQuad, sizeof nearQuad[0], kColourFlags);
  sGeometry* red = QuadGeometry(Geometry(), farQuad, sizeof farQuad[0], kColourFlags);
  sFMatrix identity;
  identity.Identity();
  for (bool nearFirst : {true, false}) {
    Frame(0xFF000000, [&] {
      // One material for both jobs gives them equal keys, so the stable sort keeps the order they
      // were added in and the loop really draws in both orders. Only the depth test can then put
      // green on top.
      sMaterial* material = Material();
      engine.AddJob(nearFirst ? green : red, material, &identity);
      engine.AddJob(nearFirst ? red : green, material, &identity);
    });
    EXPECT_EQ(Pixel(36, 24), 0x00FF00u) << "overlap, near first " << nearFirst;
    EXPECT_EQ(Pixel(28, 24), 0x00FF00u);
    EXPECT_EQ(Pixel(44, 24), 0xFF0000u);
    EXPECT_EQ(Pixel(10, 24), 0x000000u);
  }
}

TEST_F(RenderFrame, AViewOffItsTargetIsSkippedWithItsJobs)
{
  // The adapter factory is asked when a device is first created, so the open device must go before
  // the recording adapter is installed, and Open must follow it.
  Close();
  UseRecordingAdapter(&plan);
  Open(kWidth, kHeight, WF_DIRECT3D);
  // The quad reaches 9 / 4 x 32 = 72 pixels from the centre, beyond every edge of the window, so
  // any draw that slipped through would turn the sampled pixel white.
  const ColourVertex quad[4] = {
      {-9, 9, -4, 0xFFFFFFFF}, {9, 9, -4, 0xFFFFFFFF}, {-9, -9, -4, 0xFFFFFFFF}, {9, -9, -4, 0xFFFFFFFF}};
  sGeometry* white = QuadGeometry(Geometry(), quad, sizeof quad[0], kColourFlags);
  sFMatrix identity;
  identity.Identity();
  sViewport shown = View(), off = View(), edge = View();
  shown.clearColour = 0xFF0000FF;
  off.x0 = -2.0f;
  off.x1 = -1.0f;  // wholly left of the target
  edge.x0 = -0.5f;
  edge.x1 = 0.0f;  // touching the left edge: nothing left of it after the cut
  // Opening the device also writes to the log. Clearing it here makes the counts below belong to
  // this frame.
  plan.log.clear();
  engine.BeginView(shown, nullptr, nullptr);
  engine.EndView();
  for (const sViewport& view : {off, edge}) {
    engine.BeginView(view, nullptr, nullptr);
    engine.AddJob(white, Material(), &identity);
    engine.EndView();
  }
  engine.EndFrame();
  Shoot();
  EXPECT_EQ(Pixel(20, 20), 0x0000FFu) << "the skipped views drew nothing";
  // Three views were queued but a single scene ran: the skipped ones must not open a scene, and
  // their jobs must not reach the device either.
  EXPECT_EQ(plan.Lines("BeginScene").size(), 1u);
  EXPECT_EQ(plan.Lines("EndScene").size(), 1u);
  EXPECT_TRUE(plan.Lines("DrawIndexedPrimitive").empty());
}

TEST_F(RenderFrame, AFrameWithoutJobsPresentsNothing)
{
  Close();
  UseRecordingAdapter(&plan);
  Open(kWidth, kHeight, WF_DIRECT3D);
  plan.log.clear();
  // Taken after opening, since only the difference made by the two EndFrame calls matters.
  int generation = sGfx.bufferGeneration;
  engine.EndFrame();
  EXPECT_TRUE(plan.Lines("Present").empty());
  EXPECT_EQ(sGfx.bufferGeneration, generation);
  // A clear outside any view is enough to count as a painted frame, so the next EndFrame presents.
  engine.ClearTarget(nullptr, 0xFF000000, 3);
  engine.EndFrame();
  EXPECT_EQ(plan.Lines("Present").size(), 1u);
  EXPECT_EQ(sGfx.bufferGeneration, generation + 1) << "a painted frame raises the generation";
}

TEST_F(RenderFrame, AWindowedPresentShowsTheLastViewsPixelRectangle)
{
  Close();
  UseRecordingAdapter(&plan);
  Open(kWidth, kHeight, WF_DIRECT3D);
  // Paints the whole window black first, giving the pixels outside the rectangle a known colour to
  // keep.
  Frame(0xFF000000, [] {});
  sViewport view = View();
  view.clearColour = 0xFF00FF00;
  // The right and lower edges are exclusive: 8 to 40 is 32 pixels, the last one being 39.
  sIRect pixels{8, 8, 40, 40};
  plan.log.clear();
  engine.BeginView(view, nullptr, &pixels);
  engine.EndView();
  engine.EndFrame();
  Shoot();
  EXPECT_EQ(plan.Lines("Present"), std::vector<std::string>{"Present 8 8 40 40"});
  // The view is drawn at the origin of the back buffer in the size of the rectangle, and the
  // present moves it to 8, 8. A viewport at 8, 8 would apply the offset twice.
  EXPECT_EQ(plan.Lines("SetViewport"), std::vector<std::string>{"SetViewport 0 0 32 32"});
  EXPECT_EQ(Pixel(8, 8), 0x00FF00u);
  EXPECT_EQ(Pixel(39, 39), 0x00FF00u);
  EXPECT_EQ(Pixel(4, 4), 0x000000u) << "outside the rectangle the window keeps what it showed";
  EXPECT_EQ(Pixel(45, 20), 0x000000u);
}

TEST_F(RenderFrame, AScreenCopyRunsBetweenTheViews)
{
  Close();
  UseRecordingAdapter(&plan);
  Open(kWidth, kHeight, WF_DIRECT3D);
  sTexture* target = sNEW(sTexture);
  // The test makes the device texture itself, as a render target in the default pool, because
  // StretchRect writes to it. The size fields are filled in by hand since no engine loader ran.
  ASSERT_FALSE(platform::gpu::Failed(sGfx.device->CreateTexture(32, 32, 1, platform::gpu::USAGE_RENDERTARGET,
                                                                 sGfx.renderTargetFormat,
                                                                 platform::gpu::POOL_DEFAULT, &target->device)));
  target->width = target->height = 32;
  sViewport view = View();
  plan.log.clear();
  // One copy queued inside the first view, before any view has closed (it
  // runs after that view's end), and one after it closed.
  engine.BeginView(view, nullptr, nullptr);
  // AddBlit returns the rectangle of the queued copy. Element 2 is its right edge, 0.5 as passed
  // in.
  float* rect = engine.AddBlit(target, 0, 0, 0.5f, 0.5f);
  EXPECT_EQ(rect[2], 0.5f);
  engine.EndView();
  engine.BlitFull(target);
  engine.BeginView(view, nullptr, nullptr);
  engine.EndView();
  engine.EndFrame();
  std::vector<std::string> order;
  // Other calls may lie between these three, so the log is reduced to them before the order is
  // compared.
  for (const std::string& line : plan.log)
    if (line == "BeginScene" || line == "EndScene" || line == "StretchRect")
      order.push_back(line);
  EXPECT_EQ(order, (std::vector<std::string>{"BeginScene", "EndScene", "StretchRect", "StretchRect", "BeginScene",
                                             "EndScene"}));
  // The copies run inside EndFrame, so the target has to stay alive until after it.
  target->Release();
}

}  // namespace
