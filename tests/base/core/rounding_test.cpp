/*
 * Checks three conversions from float to int: down, toward zero and to the nearest. A table covers
 * signs, halves, values beyond the int range, infinities and NaN, and a random comparison holds
 * the floor conversion against the processor's rounding mode.
 */
#include "base/core/rounding.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The largest float below 2^31, and the first float that float + 0.5f rounds.
constexpr float kBelowTwo31 = 2147483520.0f;
// Adding 0.5f to this value rounds to 1.0f in float, so rounding by floor(x + 0.5f) would give 1
// where the table wants 0.
constexpr float kJustBelowHalf = 0.49999997f;

struct Case {
  float value;
  // In nearest, halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
  int floor, trunc, nearest;
};

const Case kCases[] = {
    {0.0f, 0, 0, 0},
    {-0.0f, 0, 0, 0},
    {1.5f, 1, 1, 2},
    {-1.5f, -2, -1, -1},
    {0.5f, 0, 0, 1},
    {-0.5f, -1, 0, 0},
    {2.5f, 2, 2, 3},
    {-2.5f, -3, -2, -2},
    {2.0f, 2, 2, 2},
    {-2.0f, -2, -2, -2},
    {0.99999994f, 0, 0, 1},
    {kJustBelowHalf, 0, 0, 0},
    {-1e-30f, -1, 0, 0},
    {8388609.0f, 8388609, 8388609, 8388609},
    {kBelowTwo31, 2147483520, 2147483520, 2147483520},
    {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
    {2147483648.0f, INT_MAX, INT_MAX, INT_MAX},
    {-3e9f, INT_MIN, INT_MIN, INT_MIN},
    {kInf, INT_MAX, INT_MAX, INT_MAX},
    {-kInf, INT_MIN, INT_MIN, INT_MIN},
    {kNaN, 0, 0, 0},
};

TEST(Rounding, CaseTable)
{
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(sFloorToInt(c.value), c.floor);
    EXPECT_EQ(sTruncToInt(c.value), c.trunc);
    EXPECT_EQ(sRoundToInt(c.value), c.nearest);
  }
}

// The floor helper gives what the processor's own conversion gives when it
// rounds toward negative infinity, the mode the game's rule stands for.
TEST(Rounding, FloorMatchesConversionRoundingDown)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<float> small(-4.0f, 4.0f);
  // Staying within 2.0e9 keeps each result inside the int range, so the cast of lrint loses
  // nothing.
  std::uniform_real_distribution<float> large(-2.0e9f, 2.0e9f);
  const int previous = std::fegetround();
  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  int mismatches = 0;
  for (int i = 0; i < 20000; i++) {
    // volatile keeps the compiler from working out the conversion in advance under the default
    // rounding mode.
    volatile float value = (i & 1) ? small(random) : large(random);
    if (sFloorToInt(value) != int(std::lrint(value)))
      mismatches++;
  }
  // The mode belongs to the whole thread, so it is put back before the result is reported.
  std::fesetround(previous);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
