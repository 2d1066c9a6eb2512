// sViewport defaults and sTransformSet: projection, unprojection, culling.
#include "base/gfx/viewport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The camera the tests share: at the origin, looking down -z, with its planes at 0.5 and 100.
// UpdateModelView runs after the fields are set.
sTransformSet Camera()
{
  sTransformSet t;
  t.Init();
  t.nearPlane = 0.5f;
  t.farPlane = 100.0f;
  t.UpdateModelView();
  return t;
}

TEST(TransformSet, APointStraightAheadProjectsToTheCentre)
{
  sTransformSet t = Camera();
  sFVector out;
  ASSERT_TRUE(t.Project(sFVector{0, 0, -5}, out));
  EXPECT_FLOAT_EQ(out.x, 0.5f);
  EXPECT_FLOAT_EQ(out.y, 0.5f);
  EXPECT_FLOAT_EQ(out.z, -5.0f);
  // Right and up on screen: y grows downward.
  ASSERT_TRUE(t.Project(sFVector{1, 1, -2}, out));
  // For x, 1 / 2 times the half-width 0.5 is 0.25, added to the centre 0.5; y subtracts the same
  // 0.25.
  EXPECT_FLOAT_EQ(out.x, 0.75f);
  EXPECT_FLOAT_EQ(out.y, 0.25f);
}

TEST(TransformSet, PointsAtOrBehindTheEyeDoNotProject)
{
  sTransformSet t = Camera();
  sFVector out;
  EXPECT_FALSE(t.Project(sFVector{0, 0, -0.001f}, out));
  EXPECT_FLOAT_EQ(out.z, -0.001f) << "the camera-space point comes back";
  EXPECT_FALSE(t.Project(sFVector{0, 0, 3}, out));
  EXPECT_FALSE(t.ProjectDepth(sFVector{0, 0, -0.001f}, out));
  // Depth 0.002 still projects although nearPlane is 0.5: the cutoff is a tiny distance from the
  // eye, not the near plane.
  EXPECT_TRUE(t.Project(sFVector{0, 0, -0.002f}, out));
}

TEST(TransformSet, UnprojectUndoesProjectAndDepthMatchesThePerspective)
{
  sTransformSet t = Camera();
  sMatrix33 rotation;
  rotation.SetRotation(0.3f, -0.2f, 0.1f);
  t.SetCamera(rotation, sFVector{1, 2, 3}, 1.5f, nullptr);
  t.SetObjectPosition(0.5f, 0, 0);
  t.UpdateModelView();
  const sFVector points[] = {{0, 0, -5}, {1, -2, -7}, {-3, 1, -10}};
  for (const sFVector& p : points) {
    sFVector screen, back;
    // A point that the turned camera puts behind the eye has no screen position to undo.
    if (!t.Project(p, screen))
      continue;
    ASSERT_TRUE(t.Unproject(screen.x, screen.y, screen.z, back));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
    sFVector depth;
    ASSERT_TRUE(t.ProjectDepth(p, depth));
    // screen.z is the camera-space z, negative in front, so the sign is flipped to get a distance.
    // The expected depth runs from 0 at n to 1 at f.
    float d = -screen.z, n = t.nearPlane, f = t.farPlane;
    EXPECT_NEAR(depth.z, (d * f / (f - n) - n * f / (f - n)) / d, 1e-5f) << "the depth of the projection matrix";
  }
}

TEST(TransformSet, ARectangleTwiceAsWideAsHighDoublesFocalY)
{
  sTransformSet t = Camera();
  const float rect[4] = {0.0f, 0.25f, 1.0f, 0.75f};
  sMatrix33 identity;
  identity.Identity();
  // The rectangle is 1 wide and 0.5 high, so focalY is 2 * 1 / 0.5 = 4.
  t.SetCamera(identity, sFVector{0, 0, 0}, 2.0f, rect);
  EXPECT_FLOAT_EQ(t.focalX, 2.0f);
  EXPECT_FLOAT_EQ(t.focalY, 4.0f);
  EXPECT_FLOAT_EQ(t.centreY, 0.5f);
  EXPECT_FLOAT_EQ(t.halfY, 0.25f);
  sViewport view;
  view.Init();
  view.zoomX = 3.0f;
  t.SetFromViewport(view, nullptr);
  EXPECT_FLOAT_EQ(t.focalX, 3.0f);
  EXPECT_FLOAT_EQ(t.farPlane, 2048.0f);
}

// 2 is wholly inside, 1 partly, 0 outside. At focal length 1 the view reaches as far sideways as
// it is deep: at z -6 the left edge is x = -6, so a box ending at -20 misses it.
TEST(TransformSet, BoxesAreInsidePartlyInsideOrOutside)
{
  sTransformSet t = Camera();
  struct Case {
    sFVector min, max;
    int result;
  } cases[] = {
      {{-1, -1, -6}, {1, 1, -4}, 2},
      {{-1, -1, -2}, {1, 1, 1}, 1},        // straddles the near plane
      {{-1, -1, -300}, {1, 1, -200}, 0},   // wholly behind the far plane
      {{-30, -1, -6}, {-20, 1, -4}, 0},    // wholly left of the view
      {{-30, -1, -6}, {0, 1, -4}, 1},      // crosses the left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.ClassifyBox(c.min, c.max), c.result) << c.min.x << "," << c.min.z;
}

}  // namespace
