// The course strips: rows of four points across the course at +w, +3, -3
// and -w around the spline through the nodes, on the terrain at both ends
// of the course, the spline's neighbours kept inside the course.
#include "main/show/course_strips.hpp"

#include "main/race/level_data.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <vector>

namespace {

// A slope falling along z with a ripple across x (grid units).
void BuildSlope(Landscape& land)
{
  land.Create(256, 256, 2.0f);
  land.BuildTiles(nullptr);
  for (int z = 0; z <= 256; z++)
    for (int x = 0; x <= 256; x++)
      land.Vertices()[z * 257 + x].height = 20000 - 40 * z + int(300.0f * std::sin(float(x) * 0.2f));
  land.FillTiles(0, 0, 256, 256);
  land.FreeVertices();
}

// Nodes down the slope, bending left and right.
std::vector<CourseNode> Nodes(int count)
{
  std::vector<CourseNode> nodes(size_t(count), CourseNode{});
  for (int i = 0; i < count; i++)
    nodes[size_t(i)].position = {i % 2 ? 15.0f : -15.0f, 0.0f, -200.0f + 50.0f * float(i)};
  return nodes;
}

float Horizontal(const sFVector& a, const sFVector& b)
{
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(CourseStrips, RowsLieOnTheTerrainAcrossTheCourseAtBothEnds)
{
  Landscape land;
  BuildSlope(land);
  for (bool slalom : {false, true}) {
    for (int count : {2, 3, 6}) {
      SCOPED_TRACE(testing::Message() << "slalom " << slalom << ", nodes " << count);
      std::vector<CourseNode> nodes = Nodes(count);
      Course course = {};
      course.nodeCount = count;
      course.nodes = nodes.data();
      CourseStrips strips;
      strips.Init(course, slalom, land, nullptr);
      ASSERT_EQ(strips.SegmentCount(), count - 1);
      ASSERT_EQ(strips.RowCount(), CourseStrips::Samples(slalom) + 1);
      const float w = CourseStrips::Width(slalom);
      struct End {
        int segment, row, node;
      } ends[] = {{0, 0, 0}, {count - 2, strips.RowCount() - 1, count - 1}};
      for (const End& end : ends) {
        SCOPED_TRACE(end.node);
        const sFVector* p[4];
        for (int a = 0; a < 4; a++) {
          p[a] = &strips.Point(end.segment, end.row, a);
          EXPECT_NEAR(p[a]->y, land.TileHeightAt(p[a]->x, p[a]->z) + CourseStrips::kLift, 1e-3f) << a;
        }
        // The row passes through the node, across the course.
        const sFVector& node = nodes[size_t(end.node)].position;
        EXPECT_NEAR(0.5f * (p[1]->x + p[2]->x), node.x, 1e-3f);
        EXPECT_NEAR(0.5f * (p[1]->z + p[2]->z), node.z, 1e-3f);
        EXPECT_NEAR(Horizontal(*p[0], *p[3]), 2.0f * w, 1e-3f);
        EXPECT_NEAR(Horizontal(*p[1], *p[2]), 2.0f * CourseStrips::kInner, 1e-3f);
        EXPECT_NEAR(Horizontal(*p[0], *p[1]), w - CourseStrips::kInner, 1e-3f);
      }
    }
  }
}

TEST(CourseStrips, ACourseOfOneNodeHasNone)
{
  Landscape land;
  BuildSlope(land);
  std::vector<CourseNode> nodes = Nodes(1);
  Course course = {};
  course.nodeCount = 1;
  course.nodes = nodes.data();
  CourseStrips strips;
  strips.Init(course, false, land, nullptr);
  EXPECT_EQ(strips.SegmentCount(), 0);
}

}  // namespace
