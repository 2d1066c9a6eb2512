// The menu mountain's grid from its heightmap: a whole map gives heights
// and unit normals everywhere, edges included; a short or missing one a
// flat mountain.
#include "main/menu/gui/alpine_mountain.hpp"

#include "tools/content/menu_content.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

float Length(const sFVector& v)
{
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(AlpineMountain, WholeHeightmapGivesHeightsAndUnitNormalsToItsEdges)
{
  std::vector<uint8_t> map = MakeMenuHeightmap();
  ASSERT_EQ(map.size(), sAlpineMountain::kHeightmapBytes);
  sAlpineMountain mountain;
  ASSERT_TRUE(mountain.Build(map.data(), map.size()));
  float highest = 0;
  for (int row = 0; row < sAlpineMountain::kMesh; row++)
    for (int column = 0; column < sAlpineMountain::kMesh; column++) {
      highest = std::max(highest, mountain.Height(row, column));
      ASSERT_NEAR(Length(mountain.Normal(row, column)), 1.0f, 1e-4f) << row << ", " << column;
    }
  EXPECT_GT(highest, 50.0f);
  // The last column and row take the step before them.
  const int last = sAlpineMountain::kMesh - 1;
  float dx = mountain.Height(10, last) - mountain.Height(10, last - 1);
  EXPECT_NEAR(mountain.Normal(10, last).x * 2 / mountain.Normal(10, last).y, -dx, 1e-3f);
}

TEST(AlpineMountain, ShortOrMissingHeightmapIsFlat)
{
  std::vector<uint8_t> map = MakeMenuHeightmap();
  for (size_t size : {size_t(0), size_t(1000), sAlpineMountain::kHeightmapBytes - 1}) {
    SCOPED_TRACE(size);
    sAlpineMountain mountain;
    EXPECT_FALSE(mountain.Build(size ? map.data() : nullptr, size));
    EXPECT_EQ(mountain.Height(64, 64), 0.0f);
    EXPECT_EQ(mountain.Normal(64, 64).y, 1.0f);
  }
}

}  // namespace
