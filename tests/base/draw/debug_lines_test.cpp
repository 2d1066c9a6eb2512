// Debug lines and the debug camera: the order and places of the lines that
// crosses, boxes and markers add, the jobs a batch queues, the chunks it
// draws in, a line read back from the screen, and the camera's modes.
#include "base/core/matrix.hpp"
#include "base/core/rect.hpp"
#include "base/draw/debug_camera.hpp"
#include "base/draw/debug_lines.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/draw/frame_fixture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>
#include <vector>

namespace {

using DebugLines = FrameTest;

// The view at the origin looking down -z over the whole target.
sTransformSet OriginView()
{
  // An unturned eye at the origin means that negative z lies in front and positive z behind, which
  // the marker and point tests rely on.
  sTransformSet view;
  view.Init();
  sMatrix33 identity;
  identity.Identity();
  sFVector eye;
  eye.Set(0, 0, 0);
  const float rect[4] = {0, 0, 1, 1};
  view.SetCamera(identity, eye, 1.0f, rect);
  view.UpdateModelView();
  return view;
}

// The cross is centred on (1, 2, 3) with half size 0.5, so its ends lie at 0.5 and 1.5 in x, at
// 2.5 in y and at 2.5 and 3.5 in z. Floats hold these values exactly, so the comparisons need no
// tolerance.
TEST_F(DebugLines, CrossesFillACapacityOfFourAndDropTheRest)
{
  DebugLineBatch batch(4);
  batch.AddCross(1, 2, 3, 0.5f, 0xFF00FF00);
  ASSERT_EQ(batch.Count(), 4);
  const DebugLine* l = batch.Lines();
  EXPECT_EQ(l[0].x0, 0.5f);
  EXPECT_EQ(l[0].z1, 3.5f);
  EXPECT_EQ(l[1].x0, 1.5f);
  EXPECT_EQ(l[1].y1, 2.5f);
  EXPECT_EQ(l[2].y0, 2.5f);
  EXPECT_EQ(l[3].z0, 3.5f);
  EXPECT_EQ(l[3].z1, 2.5f);
  EXPECT_EQ(l[3].colour, 0xFF00FF00u);
  // The batch is already full, so neither another whole cross nor a single line may raise the
  // count or run past the storage.
  batch.AddCross(0, 0, 0, 1, 0xFFFFFFFF);
  batch.AddLine(0, 0, 0, 1, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(batch.Count(), 4);
}

// Twelve edges: the bottom face, the top face, then the four uprights,
// each corner turned and moved.
TEST_F(DebugLines, BoxEdgesTurnedAndMoved)
{
  DebugLineBatch batch(16);
  sMatrix33 quarter;
  // A quarter turn about z leaves z alone, so the face and upright checks below can expect the
  // plain 0 and 3 of the box's corners.
  quarter.SetRotation(0, 0, float(M_PI / 2));
  sFVector at, min, max;
  at.Set(10, 0, 0);
  min.Set(0, 0, 0);
  max.Set(1, 2, 3);
  batch.AddBox(quarter, at, min, max, 0xFFFFFFFF);
  ASSERT_EQ(batch.Count(), 12);
  const DebugLine* l = batch.Lines();
  sFVector c1;
  c1.Set(1, 0, 0);
  // The expected corner is turned with the same matrix through Rotate, so the check holds AddBox
  // to that convention without spelling out which way a positive angle turns.
  c1.Rotate(quarter);
  EXPECT_NEAR(l[0].x1, 10 + c1.x, 1e-5f) << "c0-c1";
  EXPECT_NEAR(l[0].y1, c1.y, 1e-5f);
  EXPECT_NEAR(l[4].z0, 3, 1e-5f) << "c4-c5 on the top face";
  EXPECT_NEAR(l[8].z0, 0, 1e-5f) << "c0-c4 upright";
  EXPECT_NEAR(l[8].z1, 3, 1e-5f);
}

TEST_F(DebugLines, AnEmptyBatchQueuesNothingAndAFullOneOneJob)
{
  // The same batch is filled three times over: Submit leaves it empty, so each fill starts from a
  // count of zero and adds one job of its own.
  DebugLineBatch batch(8);
  batch.Submit();
  EXPECT_EQ(sJobCount(), 0);
  batch.AddLine(0, 0, 0, 1, 0, 0, 0xFFFF0000);
  batch.Submit();
  EXPECT_EQ(sJobCount(), 1);
  EXPECT_EQ(batch.Count(), 0);
  batch.screenSpace = true;
  batch.AddLine(0, 0, 0, 1, 0, 0, 0xFFFF0000);
  batch.Submit();
  ASSERT_EQ(sJobCount(), 2);
}

// Markers and point tests of a point behind the camera add nothing and
// give false; in front, the point's pixel decides.
TEST_F(DebugLines, MarkersAndPointTestsBehindTheCamera)
{
  // On a 640 by 480 device the point straight ahead lands on pixel (320, 240). The centre
  // rectangle spans 310 to 330 and 230 to 250 and so holds it; the corner one ends at 20.
  sPlatform.deviceWidth = 640;
  sPlatform.deviceHeight = 480;
  const sTransformSet view = OriginView();
  DebugLineBatch batch(16);
  batch.AddMarker(view, 0, 0, 5, 0.1f, 0xFFFFFFFF);
  EXPECT_EQ(batch.Count(), 0);
  batch.AddMarker(view, 0, 0, -5, 0.1f, 0xFFFFFFFF);
  EXPECT_EQ(batch.Count(), 4);
  const sIRect centre{310, 230, 330, 250};
  const sIRect corner{0, 0, 20, 20};
  EXPECT_FALSE(DebugLineBatch::IsPointInRect(view, 0, 0, 5, centre));
  EXPECT_TRUE(DebugLineBatch::IsPointInRect(view, 0, 0, -5, centre));
  EXPECT_FALSE(DebugLineBatch::IsPointInRect(view, 0, 0, -5, corner));
}

class DebugLinesDrawn : public GfxTest {
protected:
  // Set in the constructor, which googletest runs before SetUp, so the flag is already on when the
  // fixture sets itself up.
  DebugLinesDrawn() { recordCalls = true; }
  // The primitive counts of the frame's indexed draws.
  std::vector<int> DrawCounts() const
  {
    std::vector<int> counts;
    // The primitive count is the last word of a recorded call, so the text after the final space
    // is the number to parse.
    for (const std::string& line : plan.Lines("DrawIndexedPrimitive"))
      counts.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    return counts;
  }
};

TEST_F(DebugLinesDrawn, FiveThousandLinesInChunksOf2048)
{
  // Each line counts as one primitive: two full chunks of 2048 make 4096, and the last draw takes
  // the remaining 904. The capacity equals the number of lines, so none is dropped.
  DebugLineBatch batch(5000);
  for (int i = 0; i < 5000; i++)
    batch.AddLine(-1, float(i) * 0.0001f, -5, 1, float(i) * 0.0001f, -5, 0xFFFFFFFF);
  Frame(0, [&] { batch.Submit(); });
  EXPECT_EQ(DrawCounts(), (std::vector<int>{2048, 2048, 904}));
}

// A screen-space line across row 10 and a world line across the middle;
// a second fill and Submit in the same frame keeps the first job's lines.
TEST_F(DebugLinesDrawn, LinesOfTwoSubmitsInOneFrameAreBothDrawn)
{
  DebugLineBatch screen(4);
  screen.screenSpace = true;
  Frame(0, [&] {
    // The half puts the line on the centre of pixel row 10 rather than on the edge between two
    // rows.
    screen.AddLine(0, 10.5f, 0, float(kWidth), 10.5f, 0, 0xFFFF0000);
    screen.Submit();
    screen.AddLine(0, 30.5f, 0, float(kWidth), 30.5f, 0, 0xFF0000FF);
    screen.Submit();
  });
  EXPECT_TRUE(NearColour(Pixel(32, 10), 0xFF0000, 8));
  EXPECT_TRUE(NearColour(Pixel(32, 30), 0x0000FF, 8));
  // Row 20 lies between the two lines and must stay black, which shows that neither line has
  // spread or moved.
  EXPECT_TRUE(NearColour(Pixel(32, 20), 0x000000, 8));
  // Two draws of one line each: the second Submit neither joins the first job nor replaces it.
  EXPECT_EQ(DrawCounts(), (std::vector<int>{1, 1}));
}

// ---- the camera

struct CameraCase {
  const char* what;
  uint32_t mode;
  int button;
  // The whole drag in pixels, measured from the press at (100, 100); the floats after it are the
  // camera's values expected at the end.
  int dx, dy;
  float zoom, a, c;
};

TEST(DebugCameraTest, DragsByModeAndButton)
{
  // One pixel is worth 0.01 of zoom or of angle, from a zoom of 1 and angles of 0. Down 100 would
  // reach a zoom of 0, but the camera stops at 0.1; down 50 gives 0.5.
  const CameraCase cases[] = {
      {"z, button 4, down 100: zoom - 1", 'z', 4, 0, 100, 0.1f, 0, 0},
      {"z, button 4, up 100: zoom + 1", 'z', 4, 0, -100, 2.0f, 0, 0},
      {"z, button 4, down 50", 'z', 4, 0, 50, 0.5f, 0, 0},
      {"o, button 1 turns", 'o', 1, 30, 0, 1.0f, 0.3f, 0},
      {"q, button 1 rolls", 'q', 1, 20, 0, 1.0f, 0, 0.2f},
      {"q, button 2 does nothing", 'q', 2, 20, 0, 1.0f, 0, 0},
      {"no mode does nothing", 0, 1, 50, 50, 1.0f, 0, 0},
  };
  for (const CameraCase& t : cases) {
    DebugCamera camera;
    camera.Init();
    camera.mode = t.mode;
    camera.OnMouse(DebugCamera::kPress, t.button, 100, 100);
    // The drag comes in two events to show that the offset is not counted twice. In the up 100
    // case, adding each event's offset from the press would give 1 + 0.5 + 1 = 2.5 instead of 2.
    camera.OnMouse(DebugCamera::kDrag, t.button, 100 + t.dx / 2, 100 + t.dy / 2);
    camera.OnMouse(DebugCamera::kDrag, t.button, 100 + t.dx, 100 + t.dy);
    EXPECT_NEAR(camera.zoom, t.zoom, 1e-5f) << t.what;
    EXPECT_NEAR(camera.a, t.a, 1e-5f) << t.what;
    EXPECT_NEAR(camera.c, t.c, 1e-5f) << t.what;
  }
}

TEST(DebugCameraTest, OrbitKeepsThePressDistanceFromTheTarget)
{
  DebugCamera camera;
  camera.Init();
  camera.target.Set(1, 2, 3);
  camera.mode = 'o';
  camera.OnMouse(DebugCamera::kPress, 4, 0, 0);
  sFVector d;
  d.SetSub(camera.position, camera.target);
  // Taken after the press and before the first drag, as the length that each later step has to
  // keep.
  const float distance = d.Length();
  for (int step = 1; step <= 5; step++) {
    camera.OnMouse(DebugCamera::kDrag, 4, step * 40, -step * 25);
    d.SetSub(camera.position, camera.target);
    EXPECT_NEAR(d.Length(), distance, 1e-4f) << step;
  }
  // The last event is 200 pixels right of the press, which at 0.01 a pixel turns the camera by 2.
  EXPECT_NEAR(camera.a, 2.0f, 1e-5f);
}

TEST(DebugCameraTest, StickyModesOutliveTheirKey)
{
  DebugCamera camera;
  camera.Init();
  camera.OnKey('p');
  // The camera starts out sticky, so letting the key go leaves the mode standing.
  camera.OnKey('p' | sKey::Release);
  EXPECT_EQ(camera.mode, uint32_t('p'));
  camera.sticky = false;
  camera.OnKey('P' | sKey::LeftShift);
  EXPECT_EQ(camera.mode, uint32_t('p')) << "shifted letters count as lower case";
  // With sticky off the release of the mode's key clears the mode to 0, the value under which
  // drags do nothing.
  camera.OnKey('p' | sKey::Release);
  EXPECT_EQ(camera.mode, 0u);
}

TEST(DebugCameraTest, ViewportTakesRotationPositionZoomAndFlag)
{
  DebugCamera camera;
  camera.Init();
  camera.a = 0.5f;
  camera.zoom = 2.0f;
  camera.viewFlag = true;
  sViewport view;
  view.Init();
  // An odd value that the camera has no setting for: GetViewport has to leave such fields of the
  // caller's viewport as they were.
  view.farPlane = 77.0f;
  camera.GetViewport(view);
  sMatrix33 want;
  want.SetRotation(0.5f, 0, 0);
  EXPECT_EQ(view.rotation.m[0][2], want.m[0][2]);
  EXPECT_EQ(view.position.z, 10.0f);
  EXPECT_EQ(view.zoomX, 2.0f);
  EXPECT_EQ(view.zoomY, 2.0f);
  EXPECT_EQ(view.orthographic, 1);
  EXPECT_EQ(view.farPlane, 77.0f);
  const sFMatrix m = camera.GetMatrix();
  // The fourth row of the matrix carries the position, so this is the same z of 10 that the
  // viewport received.
  EXPECT_EQ(m.m[3][2], 10.0f);
  EXPECT_EQ(m.m[0][2], want.m[0][2]);
}

}  // namespace
