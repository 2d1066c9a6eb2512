/*
 * Compares the float math functions with the standard library or with known values, including
 * overflow, underflow and NaN for the exponential.
 */
#include "base/core/scalar_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ScalarMath, ExpAndPowFollowTheLibrary)
{
  // The tolerance is relative to the result and widens with x: about 5e-7 of it near 0 and 8.5e-6
  // at 80.
  for (float x = -80.0f; x < 80.0f; x += 0.37f)
    // x * log2(e) is rounded to float, so the error grows with |x|.
    EXPECT_NEAR(sFExp(x), std::exp(x), std::exp(x) * (5e-7f + std::fabs(x) * 1e-7f)) << x;
  EXPECT_EQ(sFExp(0.0f), 1.0f);
  EXPECT_EQ(sFExp(1000.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(sFExp(-1000.0f), 0.0f);
  EXPECT_TRUE(std::isnan(sFExp(std::numeric_limits<float>::quiet_NaN())));

  EXPECT_EQ(sFPow(2.0f, 10.0f), 1024.0f);
  EXPECT_NEAR(sFPow(10.0f, 0.5f), std::sqrt(10.0f), 1e-6f);
  EXPECT_EQ(sFPow(0.0f, 2.0f), 0.0f);
  // std::pow gives 4 here; this function gives NaN for a negative base even when the exponent is
  // whole.
  EXPECT_TRUE(std::isnan(sFPow(-2.0f, 2.0f)));
}

TEST(ScalarMath, OtherForms)
{
  EXPECT_EQ(sFAbs(-2.5f), 2.5f);
  EXPECT_EQ(sFSqrt(9.0f), 3.0f);
  EXPECT_EQ(sFInvSqrt(4.0f), 0.5f);
  EXPECT_FLOAT_EQ(sFASin(1.0f), 1.5707964f);
  EXPECT_FLOAT_EQ(sFACos(-1.0f), 3.1415927f);
  EXPECT_FLOAT_EQ(sFATan(1.0f), 0.78539819f);
  EXPECT_FLOAT_EQ(sFATan2(-1.0f, -1.0f), -2.3561945f);
  EXPECT_FLOAT_EQ(sFLog(std::exp(2.0f)), 2.0f);
  EXPECT_EQ(sFLog10(1000.0f), 3.0f);
  EXPECT_EQ(sFSin(0.0f), 0.0f);
  EXPECT_EQ(sFCos(0.0f), 1.0f);
}

}  // namespace
