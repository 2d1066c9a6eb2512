#include "base/core/spline.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace {

float Spline1(float u, const float* p0, float p1, float p2, const float* p3, float t = 0, float c = 0, float b = 0)
{
  float out;
  sSplineTCB(&out, 1, u, p0, &p1, &p2, p3, t, c, b);
  return out;
}

}  // namespace

TEST(Spline, PassesThroughTheKeys)
{
  const float before = -3.0f, after = 11.0f;
  const float shapes[][3] = {{0, 0, 0}, {0.5f, -0.3f, 0.8f}, {-1.0f, 1.0f, -1.0f}};
  for (const auto& s : shapes) {
    EXPECT_EQ(Spline1(0.0f, &before, 2.0f, 7.0f, &after, s[0], s[1], s[2]), 2.0f);
    EXPECT_EQ(Spline1(1.0f, &before, 2.0f, 7.0f, &after, s[0], s[1], s[2]), 7.0f);
    EXPECT_EQ(Spline1(0.0f, nullptr, 2.0f, 7.0f, nullptr, s[0], s[1], s[2]), 2.0f);
    EXPECT_EQ(Spline1(1.0f, nullptr, 2.0f, 7.0f, nullptr, s[0], s[1], s[2]), 7.0f);
  }
}

TEST(Spline, LinearStaysLinearAndConstantStaysConstant)
{
  // Three channels on a straight line through four evenly spaced keys.
  const float keys[4][3] = {{0, 10, -1}, {1, 12, -2}, {2, 14, -3}, {3, 16, -4}};
  for (float u = 0.0f; u <= 1.0f; u += 0.125f) {
    float out[3];
    sSplineTCB(out, 3, u, keys[0], keys[1], keys[2], keys[3], 0, 0, 0);
    EXPECT_NEAR(out[0], 1.0f + u, 1e-6f);
    EXPECT_NEAR(out[1], 12.0f + 2.0f * u, 1e-5f);
    EXPECT_NEAR(out[2], -2.0f - u, 1e-6f);

    const float c = 4.5f;
    EXPECT_NEAR(Spline1(u, &c, c, c, &c, 0.3f, -0.2f, 0.7f), c, 1e-6f);
  }
}

TEST(Spline, CatmullRomAndMissingNeighbours)
{
  // Tension, continuity and bias 0 give Catmull-Rom:
  // at the middle (-p0 + 9 p1 + 9 p2 - p3) / 16.
  const float p0 = 0.0f, p3 = 9.0f;
  EXPECT_FLOAT_EQ(Spline1(0.5f, &p0, 1.0f, 4.0f, &p3), 2.25f);
  // A missing neighbour is the key itself.
  const float p1 = 1.0f, p2 = 4.0f;
  EXPECT_EQ(Spline1(0.3f, nullptr, 1.0f, 4.0f, nullptr), Spline1(0.3f, &p1, 1.0f, 4.0f, &p2));
  // Tension 1 flattens both tangents: the smooth step between the keys.
  EXPECT_FLOAT_EQ(Spline1(0.25f, &p0, 1.0f, 4.0f, &p3, 1.0f), 1.0f + 3.0f * 0.15625f);
}

TEST(Spline, AtMostNineChannels)
{
  float keys[4][10] = {};
  for (int i = 0; i < 10; i++)
    keys[2][i] = float(i);
  float out[10];
  sSplineTCB(out, 9, 1.0f, keys[0], keys[1], keys[2], keys[3], 0, 0, 0);
  EXPECT_EQ(out[8], 8.0f);
  // Any fatal text: the assertion's message is the formatter's work.
  EXPECT_FATAL(sSplineTCB(out, 10, 0.5f, keys[0], keys[1], keys[2], keys[3], 0, 0, 0), "");

  // The result may overwrite a key.
  sSplineTCB(keys[1], 9, 1.0f, nullptr, keys[1], keys[2], nullptr, 0, 0, 0);
  EXPECT_EQ(keys[1][5], 5.0f);
}
