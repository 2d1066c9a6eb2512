/*
 * Checks integer rectangles with exclusive right and bottom edges, the clipping of a copy between
 * two surfaces, and the scaling of a float rectangle. The clipping test is a table in which a copy
 * is trimmed against both a clip rectangle and a source of 50 by 40.
 */
#include "base/core/rect.hpp"

#include <gtest/gtest.h>

#include <climits>

TEST(Rect, ContainsExcludesTheFarEdges)
{
  sIRect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(9, 4));
  EXPECT_FALSE(r.Contains(10, 0));
  EXPECT_FALSE(r.Contains(0, 5));
  EXPECT_FALSE(r.Contains(-1, 0));
  EXPECT_FALSE((sIRect{3, 3, 3, 8}).Contains(3, 4));  // empty
}

TEST(Rect, SortIntersectUnite)
{
  // Both axes are given the wrong way round, and each is put in order separately.
  sIRect r{10, 20, 0, 5};
  r.Sort();
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 5);
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 20);

  r = {0, 0, 10, 10};
  r.Intersect({5, -5, 20, 8});
  EXPECT_EQ(r.x0, 5);
  EXPECT_EQ(r.y0, 0);
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 8);

  // Disjoint: empty, with no negative width or height.
  r = {0, 0, 10, 10};
  r.Intersect({20, 30, 40, 50});
  // Only the emptiness on each axis is fixed here, not the position where the edges meet.
  EXPECT_EQ(r.x0, r.x1);
  EXPECT_EQ(r.y0, r.y1);

  r = {4, 4, 4, 9};  // empty takes the other's values
  r.Unite({1, 2, 3, 4});
  EXPECT_EQ(r.x0, 1);
  EXPECT_EQ(r.y1, 4);
  // r is now 1, 2, 3, 4, so x0 and y1 come from the argument while y0 and x1 stay.
  r.Unite({-5, 3, 2, 10});
  EXPECT_EQ(r.x0, -5);
  EXPECT_EQ(r.y0, 2);
  EXPECT_EQ(r.x1, 3);
  EXPECT_EQ(r.y1, 10);
}

TEST(Rect, ClipBlit)
{
  const sIRect clip{0, 0, 100, 80};
  struct Case {
    const char* what;
    sBlitCopy copy;
    bool ok;
    sBlitCopy expected;  // compared when ok
  } cases[] = {
      {"inside", {0, 0, 10, 10, 20, 20}, true, {0, 0, 10, 10, 20, 20}},
      {"left of the clip", {0, 0, -5, 10, 20, 20}, true, {5, 0, 0, 10, 15, 20}},
      {"above the clip", {0, 0, 10, -7, 20, 20}, true, {0, 7, 10, 0, 20, 13}},
      {"negative source", {-5, 0, 10, 10, 20, 20}, true, {0, 0, 15, 10, 15, 20}},
      {"negative source beyond the size", {-100, 0, 10, 10, 50, 20}, false, {}},
      {"remaining source", {40, 0, 0, 0, 20, 20}, true, {40, 0, 0, 0, 10, 20}},
      {"source position past the source", {60, 0, 0, 0, 20, 20}, false, {}},
      {"right of the clip", {0, 0, 90, 0, 20, 20}, true, {0, 0, 90, 0, 10, 20}},
      {"below the clip", {0, 0, 0, 70, 20, 20}, true, {0, 0, 0, 70, 20, 10}},
      {"at the clip's right edge", {0, 0, 100, 0, 20, 20}, false, {}},
      {"ends at the clip's left edge", {0, 0, -20, 0, 20, 20}, false, {}},
      {"no height", {0, 0, 0, 0, 20, 0}, false, {}},
      {"huge values", {0, 0, INT_MAX - 5, 0, INT_MAX, INT_MAX}, false, {}},
      {"huge negative source", {INT_MIN, 0, 0, 0, INT_MAX, 10}, false, {}},
  };
  for (const Case& c : cases) {
    // sClipBlit changes its argument in place, so it works on a copy of the table entry. Trimming
    // one side moves source and destination together: with sx = -5, dx = 10 and w = 20, five
    // columns go, which leaves sx = 0, dx = 15 and w = 15.
    sBlitCopy copy = c.copy;
    ASSERT_EQ(sClipBlit(copy, clip, 50, 40), c.ok) << c.what;
    // A refused copy has no expected values, so its fields are not compared.
    if (!c.ok)
      continue;
    EXPECT_EQ(copy.sx, c.expected.sx) << c.what;
    EXPECT_EQ(copy.sy, c.expected.sy) << c.what;
    EXPECT_EQ(copy.dx, c.expected.dx) << c.what;
    EXPECT_EQ(copy.dy, c.expected.dy) << c.what;
    EXPECT_EQ(copy.w, c.expected.w) << c.what;
    EXPECT_EQ(copy.h, c.expected.h) << c.what;
  }
}

TEST(Rect, ScaleAroundCentre)
{
  sFRect r{0, 0, 10, 20};
  // The centre 5, 10 stays put and the half sizes 5 and 10 shrink to 2.5 and 5. These values are
  // exact in binary, so plain equality works.
  r.ScaleAroundCentre(0.5f);
  EXPECT_EQ(r.x0, 2.5f);
  EXPECT_EQ(r.y0, 5.0f);
  EXPECT_EQ(r.x1, 7.5f);
  EXPECT_EQ(r.y1, 15.0f);
}
