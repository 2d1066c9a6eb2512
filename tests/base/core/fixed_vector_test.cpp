/*
 * Checks 16.16 fixed-point products, vectors and rotation matrices, where 0x10000 stands for 1.0.
 * Edge cases are compared bit for bit, while seeded random input is compared with double or float
 * arithmetic within a few units. The fixture fills the math tables before its tests run, and the
 * plain product test does without it. Rotations are also checked against each other, by undoing
 * them and by building the same one in two ways.
 */
#include "base/core/fixed_vector.hpp"

#include "base/core/math_tables.hpp"
#include "base/core/matrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

namespace {

class FixedVector : public testing::Test {
protected:
  static void SetUpTestSuite() { sInitMathTables(); }
};

// Each square is formed in double, since a 32-bit product would overflow. The result is in raw
// units, so a vector of length 1.0 gives 65536.
double LengthOf(const sXVector& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

// The table sine resolves angles in steps of four units.
Angle16 ToAngle16(float radians)
{
  // Clearing the low two bits rounds down to a multiple of four, for negative angles too: 1.0
  // radian is 10430 units and becomes 10428, and -5 would become -8.
  return Angle16(std::lround(radians * 65536.0 / (2.0 * std::numbers::pi))) & ~3;
}

sXMatrix Rotation(Angle16 a, Angle16 b, Angle16 c)
{
  sXMatrix m;
  m.SetRotation(a, b, c);
  return m;
}

// A product is the 64-bit product shifted right by 16 and kept in 32 bits.
TEST(FixedProduct, EdgesAndWrapping)
{
  struct Case {
    int32_t a, b, product;
  };
  const Case cases[] = {
      {0x10000, 0x10000, 0x10000},
      {0x8000, 0x8000, 0x4000},
      {-0x10000, 0x10000, -0x10000},
      {1, 1, 0},
      {-1, 1, -1},  // the shift rounds toward negative infinity
      {0x7FFFFFFF, 0x10000, 0x7FFFFFFF},
      {INT32_MIN, 0x10000, INT32_MIN},
      {INT32_MIN, -0x10000, INT32_MIN},  // +32768.0 wraps to -32768.0
      {0x800000, 0x1000000, INT32_MIN},  // 128.0 * 256.0 wraps
      {0x1000000, 0x1000000, 0},         // 256.0 * 256.0 = 2^32 wraps to 0
      {INT32_MIN, INT32_MIN, 0},
  };
  // For the last row, INT32_MIN squared is 2^62; shifted right by 16 it is 2^46, whose low 32 bits
  // are 0.
  for (const Case& c : cases)
    EXPECT_EQ(sXMul(c.a, c.b), c.product) << std::hex << c.a << " * " << c.b;
}

// Sums of products are shifted once: two halves of one unit make a unit,
// where shifting each product would give 0.
TEST_F(FixedVector, SumsOfProductsShiftOnce)
{
  sXMatrix halves;
  for (auto& row : halves.m)
    for (int32_t& value : row)
      value = 0x8000;
  // Each component sums 0x8000 + 0x8000 = 0x10000 before the shift, which gives 1.
  sXVector v{1, 1, 0};
  v.Rotate(halves);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 1);
  EXPECT_EQ(v.z, 1);
  sXVector c;
  c.SetCross(sXVector{0x10000, 0, 0}, sXVector{0, 0x10000, 0});
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 0x10000);
}

TEST_F(FixedVector, Length)
{
  struct Case {
    sXVector v;
    int32_t length;
  };
  // A sum of squares below 4 gives 0, so (1, 1, 0) has length 0 instead of 1.41, while (2, 0, 0)
  // reaches 4 and is exact. The last row is 1.73 * 2^31 long and is held at INT32_MAX.
  const Case cases[] = {
      {{0, 0, 0}, 0},
      {{1, 1, 0}, 0},  // a sum of squares below 4
      {{2, 0, 0}, 2},
      {{0x10000, 0, 0}, 0x10000},
      {{3 * 0x10000, -4 * 0x10000, 0}, 5 * 0x10000},
      {{INT32_MIN, INT32_MIN, INT32_MIN}, INT32_MAX},  // beyond the 16.16 range
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.v.Length(), c.length) << c.v.x << " " << c.v.y << " " << c.v.z;

  std::mt19937 random(5);
  // Components up to 2^28 keep the length below 2^31, so the upper limit is never reached here.
  // The shifts by 0 to 19 spread the sizes down to about 2^9.
  std::uniform_int_distribution<int32_t> value(-0x10000000, 0x10000000);
  for (int i = 0; i < 2000; i++) {
    sXVector v{value(random) >> (i % 20), value(random) >> (i % 20), value(random) >> (i % 20)};
    double exact = LengthOf(v);
    // The relative part covers long vectors, and the fixed 2 units cover short ones, where
    // rounding dominates.
    EXPECT_NEAR(v.Length(), exact, exact * 1e-4 + 2.0);
  }
}

TEST_F(FixedVector, Normalize)
{
  struct Case {
    sXVector v, normal;
  };
  // A vector too short to have a direction becomes the x axis at exactly 0x10000. The other rows
  // come out one unit below 1.0, at 0xFFFF.
  const Case cases[] = {
      {{0, 0, 0}, {0x10000, 0, 0}},
      {{1, 0, 0}, {0x10000, 0, 0}},  // a sum of squares below 4
      {{0x10000, 0, 0}, {0xFFFF, 0, 0}},
      {{0, -0x10000, 0}, {0, -0xFFFF, 0}},
      {{2, 0, 0}, {0xFFFF, 0, 0}},
  };
  for (const Case& c : cases) {
    sXVector n = c.v;
    n.Normalize();
    EXPECT_EQ(n.x, c.normal.x);
    EXPECT_EQ(n.y, c.normal.y);
    EXPECT_EQ(n.z, c.normal.z);
  }

  std::mt19937 random(9);
  std::uniform_int_distribution<int32_t> value(INT32_MIN + 1, INT32_MAX);
  for (int i = 0; i < 2000; i++) {
    sXVector v{value(random) >> (i % 28), value(random) >> (i % 28), value(random) >> (i % 28)};
    // A shift of 27 leaves components of at most 16, so some vectors are shorter than 64 units;
    // those are not held to the tolerances below.
    if (LengthOf(v) < 64.0)
      continue;
    sXVector n;
    n.SetNormalized(v);
    double length = LengthOf(v);
    EXPECT_NEAR(LengthOf(n), 65536.0, 8.0);
    EXPECT_NEAR(n.x, v.x / length * 65536.0, 6.0);
    EXPECT_NEAR(n.z, v.z / length * 65536.0, 6.0);
  }
}

TEST_F(FixedVector, ComponentHelpers)
{
  sXVector v{-0x20000, 0x10000, 0x40000};
  v.Scale(0x8000);
  EXPECT_EQ(v.x, -0x10000);
  EXPECT_EQ(v.y, 0x8000);
  EXPECT_EQ(v.z, 0x20000);
  EXPECT_EQ(v.MaxAbs(), 0x20000);
  EXPECT_EQ(v.AbsSum(), 0x38000);
  // The absolute value of INT32_MIN does not fit in 32 bits, and neither does the sum 2^32, so
  // both results stop at INT32_MAX.
  sXVector big{INT32_MIN, INT32_MIN, 0};
  EXPECT_EQ(big.MaxAbs(), INT32_MAX);
  EXPECT_EQ(big.AbsSum(), INT32_MAX);

  sXVector min{9, 9, 9}, max{9, 9, 9};
  // The first call, with true, replaces both bounds, otherwise the 9s would survive in max. The
  // second call only widens them.
  sXVector{1, 5, -3}.UpdateBounds(min, max, true);
  sXVector{4, 2, -7}.UpdateBounds(min, max, false);
  EXPECT_EQ(min.x, 1);
  EXPECT_EQ(min.y, 2);
  EXPECT_EQ(min.z, -7);
  EXPECT_EQ(max.x, 4);
  EXPECT_EQ(max.y, 5);
  EXPECT_EQ(max.z, -3);
}

TEST_F(FixedVector, FromFloatFloorsAndSaturates)
{
  sXVector v;
  // Half a unit below zero floors to -1, where truncation would give 0, and 1.5 units floor to 1.
  // Values beyond the 16.16 range stop at its ends, and the NaN below becomes 0.
  v.SetFromFloat(sFVector{-0.5f / 65536.0f, 1.5f / 65536.0f, 1e10f});
  EXPECT_EQ(v.x, -1);
  EXPECT_EQ(v.y, 1);
  EXPECT_EQ(v.z, INT32_MAX);
  v.SetFromFloat(sFVector{std::numeric_limits<float>::quiet_NaN(), -1e10f, 1.0f});
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, INT32_MIN);
  EXPECT_EQ(v.z, 0x10000);
}

TEST_F(FixedVector, RotationFollowsTheFloatRotation)
{
  std::mt19937 random(13);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  for (int i = 0; i < 200; i++) {
    float a = angle(random), b = angle(random), c = angle(random);
    sMatrix33 expected;
    // The float matrix is built from the rounded table angles, so both sides turn by the same
    // amount. An angle off by 4 units would already move an entry by up to 25 units, far over the
    // tolerance of 4.
    expected.SetRotation(float(ToAngle16(a) * 2.0 * std::numbers::pi / 65536.0),
                         float(ToAngle16(b) * 2.0 * std::numbers::pi / 65536.0),
                         float(ToAngle16(c) * 2.0 * std::numbers::pi / 65536.0));
    sXMatrix m = Rotation(ToAngle16(a), ToAngle16(b), ToAngle16(c));
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(m.m[r][k], expected.m[r][k] * 65536.0, 4.0);
  }
}

TEST_F(FixedVector, TransposedProductsUndoARotation)
{
  sXMatrix r = Rotation(0x1234, 0x2345, 0x3456);
  sXMatrix products[2];
  products[0].MulTransposed(r, r);  // r * transpose(r)
  products[1].TransposedMul(r, r);  // transpose(r) * r
  for (const sXMatrix& p : products)
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(p.m[i][k], i == k ? 0x10000 : 0, 12);

  sXVector v{0x30000, -0x10000, 0x8000};
  sXVector w;
  // Rotating back multiplies by the transpose, which is the inverse of a rotation. Rounding in r
  // is scaled by components of up to 3.0, hence the wider tolerance.
  w.SetRotate(v, r);
  w.RotateBack(r);
  EXPECT_NEAR(w.x, v.x, 48);
  EXPECT_NEAR(w.y, v.y, 48);
  EXPECT_NEAR(w.z, v.z, 48);

  sXMatrix t;
  t.SetTranspose(r);
  sXMatrix byProduct, byTranspose;
  byProduct.MulTransposed(r, r);
  byTranspose.Mul(r, t);
  // Transposing only moves entries and rounds nothing, so both ways have to agree in every bit.
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(byProduct.m[i][k], byTranspose.m[i][k]);
}

TEST_F(FixedVector, AxisRotationMatchesTheAngleRotation)
{
  for (Angle16 c : {0, 0x1000, 0x4000, 0x9876}) {
    sXMatrix axis;
    // The axis is given at length 1.0 along z, which makes this the same turn as the third angle
    // of SetRotation.
    axis.SetAxisAngle(c, sXVector{0, 0, 0x10000});
    sXMatrix angles = Rotation(0, 0, c);
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(axis.m[i][k], angles.m[i][k], 1) << c;
  }
}

TEST_F(FixedVector, DirectionBasisAndScale)
{
  sXMatrix m;
  // The direction is 5.0 long, so it need not be normalised first; pointing along z, it gives the
  // identity within rounding.
  m.SetDirection(sXVector{0, 0, 0x50000});
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(m.m[i][k], i == k ? 0x10000 : 0, 4);
  int32_t before = m.m[1][1];
  m.Scale(0x20000);
  EXPECT_EQ(m.m[1][1], 2 * before);
  EXPECT_EQ(m.m[1][0], 0);
}

// Counter values 0, 5 and 10 each normalise a different pair of rows and
// rebuild the third; other values leave the matrix alone.
TEST_F(FixedVector, OrthonormalizeByCounter)
{
  sXMatrix drifted = Rotation(0x1000, 0x2000, 0x3000);
  // Adding 0x300, about 1.2 percent of 1.0, to the first column spoils both the row lengths and
  // the right angles.
  for (auto& row : drifted.m)
    row[0] += 0x300;
  sXMatrix same = drifted;
  same.Orthonormalize(3);
  EXPECT_EQ(std::memcmp(&same, &drifted, sizeof same), 0);
  // Only the low four bits of the counter matter, so 16 acts like 0.
  for (int counter : {0, 5, 10, 16}) {
    sXMatrix m = drifted;
    m.Orthonormalize(counter);
    // Counter 5 gives first = 1, so rows 1 and 2 are normalised and row 0 is rebuilt; counter 10
    // normalises rows 2 and 0 and rebuilds row 1.
    int first = (counter & 15) / 5, third = (first + 2) % 3;
    sXVector rebuilt{m.m[third][0], m.m[third][1], m.m[third][2]};
    // The rebuilt row may be off by 0x400, about 1.6 percent, while the normalised pair has to be
    // within 4 units.
    EXPECT_NEAR(rebuilt.Length(), 0x10000, 0x400) << counter;
    for (int row : {first, (first + 1) % 3}) {
      sXVector v{m.m[row][0], m.m[row][1], m.m[row][2]};
      EXPECT_NEAR(v.Length(), 0x10000, 4) << counter;
    }
  }
}

}  // namespace
