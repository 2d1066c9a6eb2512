/*
 * Checks the table-driven integer and float math against worked values and against the standard
 * library. Angles count 65536 units to a full turn, and fixed-point numbers hold 1.0 as 0x10000.
 * The fixture fills the shared tables once, before the first test that reads them. Most tests pin
 * edge values exactly, then sweep a range or a seeded random sequence within a tolerance.
 * Arguments outside a function's range are expected to stop with an assertion.
 */
#include "base/core/fixed_math.hpp"

#include "base/core/math_tables.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <numbers>
#include <random>

namespace {

class FixedMath : public testing::Test {
protected:
  static void SetUpTestSuite() { sInitMathTables(); }
};

constexpr double kTurn = 2.0 * std::numbers::pi;
// What a failed range assertion's message holds.
constexpr const char* kAssertion = "Assertion";

TEST_F(FixedMath, ISinAtTheQuarterTurnsAndBetween)
{
  struct Case {
    Angle16 angle;
    int32_t sine;
  };
  // Angle 4 gives 65536 * sin(4 * 2 pi / 65536) = 25.1, cut to 25. An eighth turn gives 46340.95,
  // cut to 46340, and the negative side is cut toward zero as well. Angles beyond a turn count by
  // their low 16 bits, so 0x7FFFC000 acts as 0xC000.
  const Case cases[] = {
      {0, 0},           {0x4000, 0x10000}, {0x8000, 0},          {0xC000, -0x10000},
      {4, 25},          {0x2000, 46340},   {0x6000, 46340},      {0xA000, -46340},
      {0xE000, -46340}, {0x10000, 0},      {0x14000, 0x10000},   {-0x4000, -0x10000},
      {0x7FFFC000, -0x10000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sISin(c.angle), c.sine) << std::hex << c.angle;
  EXPECT_EQ(sICos(0), 0x10000);
  EXPECT_EQ(sICos(0x4000), 0);
  EXPECT_EQ(sICos(0x8000), -0x10000);
  EXPECT_EQ(sICos(0xC000), 0);
}

TEST_F(FixedMath, FloatTableSineAndCosine)
{
  EXPECT_EQ(sFSinA(0x4000), 1.0f);
  EXPECT_EQ(sFCosA(0), 1.0f);
  EXPECT_EQ(sFSinA(0), 0.0f);
  EXPECT_EQ(sFSinA(0xC000), -1.0f);
  EXPECT_EQ(sFCosA(0x8000), -1.0f);
  // Only the low 16 bits count, also for angles that would otherwise index
  // past the table.
  EXPECT_EQ(sFSinA(0x14000), 1.0f);
  EXPECT_EQ(sFCosA(0x7FFF0000), 1.0f);
  EXPECT_NEAR(sFCosA(-1), 1.0f, 1e-6f);
  // One angle unit is about 0.000096 radians, so the tolerance allows an error of roughly one
  // unit. The odd step also reaches angles that are not multiples of four.
  for (int angle = 0; angle < 0x10000; angle += 37) {
    EXPECT_NEAR(sFSinA(angle), std::sin(angle * kTurn / 65536.0), 1e-4) << angle;
    EXPECT_NEAR(sFCosA(angle), std::cos(angle * kTurn / 65536.0), 1e-4) << angle;
  }
}

// The radian angles are turned into table angles by floor: a tiny negative
// angle lands on 0xFFFF, just below a full turn, where truncation would give 0.
TEST_F(FixedMath, SinCos3FloorsTheAngle)
{
  // The results are sine and cosine pairs, one pair for each angle in turn. For the first angle,
  // -1e-6 * 10430 is about -0.01, whose floor is -1, or 0xFFFF in 16 bits.
  float out[6];
  sFSinCos3(-1e-6f, float(std::numbers::pi / 2), 1.0f, out);
  EXPECT_LT(out[0], 0.0f);
  EXPECT_EQ(out[0], sFSinA(0xFFFF));
  EXPECT_EQ(out[1], sFCosA(0xFFFF));
  EXPECT_EQ(out[2], sFSinA(16383));  // floor(pi/2 * 10430) = 16383
  EXPECT_NEAR(out[4], std::sin(1.0), 1e-4);
  EXPECT_NEAR(out[5], std::cos(1.0), 1e-4);
}

TEST_F(FixedMath, ISqrt)
{
  EXPECT_EQ(sISqrt(0x10000), 0x10000u);
  // The result is the root in 16.16, the floor of sqrt(a * 65536): for 2 that is sqrt(131072) =
  // 362.04.
  EXPECT_EQ(sISqrt(2), 362u);
  EXPECT_EQ(sISqrt(0), 0u);
  EXPECT_EQ(sISqrt(1), 256u);
  EXPECT_EQ(sISqrt(0xFFFFFFFFu), 16777215u);
  std::mt19937 random(3);
  for (int i = 0; i < 5000; i++) {
    uint32_t a = random();
    // The two checks together pin r as the exact floor. They need 64 bits, as r + 1 can reach 2^24
    // and its square 2^48.
    uint64_t r = sISqrt(a);
    uint64_t scaled = uint64_t(a) << 16;
    EXPECT_LE(r * r, scaled) << a;
    EXPECT_GT((r + 1) * (r + 1), scaled) << a;
  }
}

TEST_F(FixedMath, IExpNeg)
{
  EXPECT_EQ(sIExpNeg(0), 0x10000);
  EXPECT_EQ(sIExpNeg(-5), 0x10000);
  // From 8.0 on the result is exactly 0, although 65536 * exp(-8) is still about 22; one step
  // below, the table gives 20.
  EXPECT_EQ(sIExpNeg(0x80000), 0);
  EXPECT_EQ(sIExpNeg(0x7FFFF), 20);
  EXPECT_EQ(sIExpNeg(1024), 64518);
  EXPECT_EQ(sIExpNeg(0x10000), 24108);
  for (int x = 1; x < 0x80000; x += 997)
    EXPECT_NEAR(sIExpNeg(x), 65536.0 * std::exp(-x / 65536.0), 3.0) << x;
}

TEST_F(FixedMath, FLog2)
{
  EXPECT_EQ(sFLog2(1.0f), 0.0f);
  EXPECT_EQ(sFLog2(2.0f), 1.0f);
  EXPECT_EQ(sFLog2(0.5f), -1.0f);
  EXPECT_EQ(sFLog2(8.0f), 3.0f);
  // 3.0 is 2 * 1.5: the exponent gives 1 and table entry 16 gives the logarithm of 1.5.
  EXPECT_EQ(sFLog2(3.0f), 1.0f + sLog2Table[16]);
  for (float x = 0.001f; x < 1000.0f; x *= 1.37f)
    EXPECT_NEAR(sFLog2(x), std::log2(x), 2e-4) << x;
}

TEST_F(FixedMath, RootLookupsAndTheirRanges)
{
  // The inverse root is scaled by 2^24: 2^24 / sqrt(1024) = 524288, and the table gives one less.
  EXPECT_EQ(sIInvSqrtLookup(1024), 524287u);
  EXPECT_EQ(sIInvSqrtLookup(0x10000), 65535u);
  EXPECT_EQ(sISqrtLookup(0x10000), 0x10000u);
  EXPECT_EQ(sISqrtLookup(0x3FFFF), 131071u);
  // The sweep starts at 0xC000, the lower end of sISqrtLookup's range; sIInvSqrtLookup already
  // accepts values from 1024.
  for (uint32_t x = 0xC000; x <= 0x3FFFF; x += 501) {
    EXPECT_NEAR(sISqrtLookup(x), std::sqrt(double(x)) * 256.0, 3.0) << x;
    EXPECT_NEAR(sIInvSqrtLookup(x), 16777216.0 / std::sqrt(double(x)), 5.0) << x;
  }
  EXPECT_FATAL(sIInvSqrtLookup(1023), kAssertion);
  EXPECT_FATAL(sIInvSqrtLookup(256), kAssertion);
  EXPECT_FATAL(sIInvSqrtLookup(0x40000), kAssertion);
  EXPECT_FATAL(sISqrtLookup(0xBFFF), kAssertion);
  EXPECT_FATAL(sISqrtLookup(0x40000), kAssertion);
}

TEST_F(FixedMath, IAtan)
{
  struct Case {
    int32_t ratio;
    Angle16 angle;
  };
  // Results move in steps of four units and end at 4095 * 4 = 16380, just short of the quarter
  // turn 16384. INT32_MIN, which has no positive counterpart, gives the same limit with a minus
  // sign.
  const Case cases[] = {
      {0, 0},
      {0x10000, 0x2000},
      {-0x10000, -0x2000},
      {0x8000, 1209 * 4},
      {0x20000, (4095 - 1209) * 4},  // atan(2) by the reflected form
      {0x7FFFFFFF, 4095 * 4},
      {INT32_MIN, -4095 * 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sIAtan(c.ratio), c.angle) << std::hex << c.ratio;
}

TEST_F(FixedMath, IAtan2)
{
  struct Case {
    int32_t y, x;
    Angle16 angle;
  };
  // A zero y with a negative x gives minus half a turn, where std::atan2(0.0, -5.0) gives plus pi.
  // The left half is reflected from 32766, so (1, -1) gives 24574 instead of the exact 24576.
  const Case cases[] = {
      {0, 0, 0},          {0, 5, 0},          {0, -5, -0x8000}, {5, 0, 0x4000},          {-5, 0, -0x4000},
      {1, 1, 0x2000},     {-1, 1, -0x2000},   {1, -1, 32766 - 0x2000}, {-1, -1, -(32766 - 0x2000)},
      {INT32_MAX, 1, 16382}, {1, -INT32_MAX, 32766},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sIAtan2(c.y, c.x), c.angle) << c.y << ", " << c.x;

  std::mt19937 random(11);
  std::uniform_int_distribution<int32_t> value(-1000000, 1000000);
  for (int i = 0; i < 2000; i++) {
    int32_t y = value(random), x = value(random);
    double exact = std::atan2(double(y), double(x)) * 65536.0 / kTurn;
    EXPECT_NEAR(sIAtan2(y, x), exact, 16.0) << y << ", " << x;
  }
  // INT32_MIN cannot be negated in 32 bits and is refused, while -INT32_MAX is accepted above.
  EXPECT_FATAL(sIAtan2(INT32_MIN, 1), kAssertion);
  EXPECT_FATAL(sIAtan2(1, INT32_MIN), kAssertion);
}

}  // namespace
