#include "base/core/scalar.hpp"

#include <gtest/gtest.h>

#include <climits>

TEST(Scalar, ClampTakesMaxBeforeMin)
{
  struct Case {
    int value, max, min, expected;
  } cases[] = {
      {5, 10, 0, 5},   {-1, 10, 0, 0},   {11, 10, 0, 10},
      // min above max: below min gives min, above max gives max.
      {-5, 0, 10, 10}, {20, 0, 10, 0},   {5, 0, 10, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sClamp(c.value, c.max, c.min), c.expected) << c.value << " " << c.max << " " << c.min;
}

TEST(Scalar, SignAbsAndAlign)
{
  EXPECT_EQ(sSign(-7), -1);
  EXPECT_EQ(sSign(0), 0);
  EXPECT_EQ(sSign(INT_MAX), 1);
  EXPECT_EQ(sAbs(-7), 7);
  EXPECT_EQ(sAbs(INT_MIN), INT_MIN);  // no positive counterpart; no overflow
  EXPECT_EQ(sAlign(5, 4), 8);
  EXPECT_EQ(sAlign(8, 4), 8);
  EXPECT_EQ(sAlign(0, 16), 0);
  EXPECT_EQ(sAlign(-1, 4), 0);
  EXPECT_EQ(sAlign(INT_MAX, 4), INT_MIN);  // wraps
}

TEST(Scalar, NextPow2EndsForEveryStart)
{
  struct Case {
    int value, start, expected;
  } cases[] = {
      {5, 1, 8},
      {8, 1, 8},
      {1, 1000, 1000},              // the start already reaches the value
      {5, 0, 8},                    // a start below 1 counts as 1
      {5, -3, 8},
      {INT_MAX, 1, sPOW2_LIMIT},    // capped instead of overflowing
      {INT_MAX, INT_MAX, sPOW2_LIMIT},
      {(1 << 30) + 1, 3, 3 << 28},     // the last doubling would pass the cap
  };
  for (const Case& c : cases)
    EXPECT_EQ(sNextPow2(c.value, c.start), c.expected) << c.value << " " << c.start;
}

TEST(Scalar, Log2CeilCountsDoublings)
{
  struct Case {
    int value, expected;
  } cases[] = {
      {INT_MIN, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {1024, 10}, {1025, 11}, {1 << 30, 30}, {INT_MAX, 31},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sLog2Ceil(c.value), c.expected) << c.value;
}
