/*
 * Checks 3x3 and 4x4 matrix arithmetic: rotations and their inverse, products, transposes, axis
 * and direction set-up, and the word stream form. Vectors are rows multiplied from the left, so
 * translation sits in row 3 and the first factor of a product applies first. Random inputs come
 * from generators with fixed seeds, and faster variants are compared with the plain product. Where
 * two paths should do the same arithmetic, the tests compare bits instead of using a tolerance.
 */
#include "base/core/matrix.hpp"

#include "base/core/word_cursor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A tolerance of 0 asks for exact values, though -0.0 still passes as 0.
void ExpectIdentity(const sMatrix33& m, float tolerance)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(m.m[i][k], i == k ? 1.0f : 0.0f, tolerance) << i << "," << k;
}

void ExpectIdentity(const sFMatrix& m, float tolerance)
{
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(m.m[i][k], i == k ? 1.0f : 0.0f, tolerance) << i << "," << k;
}

// Fills all 16 entries, so the last column is not the 0, 0, 0, 1 of an affine transform.
sFMatrix RandomMatrix(std::mt19937& random)
{
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  sFMatrix m;
  for (auto& row : m.m)
    for (float& v : row)
      v = value(random);
  return m;
}

// Rotation plus translation without scale, the kind of matrix for which the transposed rotation is
// also its inverse.
sFMatrix RandomRigid(std::mt19937& random)
{
  std::uniform_real_distribution<float> angle(-kPi, kPi);
  std::uniform_real_distribution<float> offset(-100.0f, 100.0f);
  sMatrix33 r;
  // C++ leaves the order of argument evaluation open, so which draw becomes which angle can differ
  // between compilers. The tests must hold for any assignment.
  r.SetRotation(angle(random), angle(random), angle(random));
  sFMatrix m;
  m.Set(r, sFVector{offset(random), offset(random), offset(random)});
  return m;
}

// Stricter than comparing floats: 0.0 and -0.0 count as different here.
bool SameBits(const sFMatrix& a, const sFMatrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Matrix33, ZeroAnglesGiveTheIdentity)
{
  sMatrix33 m;
  m.SetRotation(0, 0, 0);
  ExpectIdentity(m, 0.0f);
  m.SetEuler(0, 0, 0);
  ExpectIdentity(m, 0.0f);
}

TEST(Matrix33, XAxisTurnsToCosMinusSin)
{
  for (float c : {0.3f, 1.0f, -2.5f}) {
    sMatrix33 m;
    m.SetRotation(0, 0, c);
    sFVector v{1, 0, 0};
    // Rotating (1, 0, 0) picks out row 0 of the matrix, so this pins the sign convention of the
    // third angle.
    v.Rotate(m);
    EXPECT_FLOAT_EQ(v.x, std::cos(c));
    EXPECT_FLOAT_EQ(v.y, -std::sin(c));
    EXPECT_EQ(v.z, 0.0f);
  }
}

TEST(Matrix33, GetRotationUndoesSetRotation)
{
  std::mt19937 random(1);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
  // The middle angle stays inside +-pi/2, about 1.571, because at that limit the other two turn
  // about the same axis and cannot be told apart. The outer angles stay inside +-pi so that they
  // do not wrap.
  std::uniform_real_distribution<float> pitch(-1.5f, 1.5f);
  for (int i = 0; i < 500; i++) {
    float a = angle(random), b = pitch(random), c = angle(random);
    sFMatrix m;
    m.SetRotation(a, b, c);
    float ga, gb, gc;
    m.GetRotation(ga, gb, gc);
    EXPECT_NEAR(ga, a, 2e-4f);
    EXPECT_NEAR(gb, b, 2e-4f);
    EXPECT_NEAR(gc, c, 2e-4f);
  }
}

// In a * b the transform a applies first: v * (a * b) = (v * a) * b.
TEST(FMatrix, ProductAppliesTheFirstOperandFirst)
{
  sMatrix33 turn;
  turn.SetRotation(0, 0, kPi / 2);  // x to -y
  sFMatrix rotate, move;
  rotate.SetRotation33(turn);
  move.Identity();
  move.m[3][0] = 10;

  sFMatrix rotateThenMove, moveThenRotate;
  rotateThenMove.Mul(rotate, move);
  moveThenRotate.Mul(move, rotate);
  sFVector a{1, 0, 0}, b{1, 0, 0};
  // a is turned to (0, -1, 0) and then moved to (10, -1, 0). b is moved to (11, 0, 0) first and
  // then turned to (0, -11, 0).
  a.Transform(rotateThenMove);
  b.Transform(moveThenRotate);
  EXPECT_NEAR(a.x, 10.0f, 1e-5f);
  EXPECT_NEAR(a.y, -1.0f, 1e-5f);
  EXPECT_NEAR(b.x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.y, -11.0f, 1e-5f);

  sMatrix33 r1, r2, both;
  r1.SetRotation(0.2f, 0.4f, 0.6f);
  r2.SetEuler(-0.5f, 0.1f, 0.9f);
  both.Mul(r1, r2);
  // The same rule for 3x3 matrices: one step through the product must match two steps through r1
  // and then r2.
  sFVector v{1, 2, 3}, step = v;
  v.Rotate(both);
  step.Rotate(r1);
  step.Rotate(r2);
  EXPECT_NEAR(v.x, step.x, 1e-5f);
  EXPECT_NEAR(v.y, step.y, 1e-5f);
  EXPECT_NEAR(v.z, step.z, 1e-5f);
}

TEST(FMatrix, InverseOfARigidTransform)
{
  std::mt19937 random(2);
  for (int i = 0; i < 100; i++) {
    sFMatrix m = RandomRigid(random);
    sFMatrix inverse, product;
    inverse.InvertOrtho(m);
    product.Mul(inverse, m);
    ExpectIdentity(product, 1e-4f);
    product.Mul(m, inverse);
    ExpectIdentity(product, 1e-4f);
    // Source and target are the same object here, so the inverse must not read entries it has
    // already overwritten.
    sFMatrix self = m;
    self.InvertOrtho(self);
    EXPECT_TRUE(SameBits(self, inverse));
  }
}

TEST(FMatrix, AffineProductMatchesTheFullProduct)
{
  std::mt19937 random(3);
  for (int i = 0; i < 100; i++) {
    // Both factors end in the column 0, 0, 0, 1, which an affine product relies on. RandomMatrix
    // would not fit here.
    sFMatrix a = RandomRigid(random), b = RandomRigid(random);
    sFMatrix affine, full;
    affine.MulAffine(a, b);
    full.Mul(a, b);
    for (int r = 0; r < 4; r++)
      for (int k = 0; k < 4; k++)
        EXPECT_EQ(affine.m[r][k], full.m[r][k]);
  }
}

// The four-wide product sums in the same order as the plain one, so the two
// agree bit for bit, also when the result overwrites an operand.
TEST(FMatrix, FourWideProductEqualsThePlainOne)
{
  std::mt19937 random(4);
  for (int i = 0; i < 1000; i++) {
    sFMatrix a = RandomMatrix(random), b = RandomMatrix(random);
    sFMatrix plain, wide;
    plain.Mul(a, b);
    wide.MulSSE(a, b);
    ASSERT_TRUE(SameBits(plain, wide)) << i;
    // The target is the left operand, so a row must be read in full before it is stored. The
    // expected result was computed before a changed.
    a.MulSSE(a, b);
    ASSERT_TRUE(SameBits(plain, a)) << i;
  }
}

TEST(Matrix33, TransposedProducts)
{
  sMatrix33 a, b, bt, at;
  a.SetRotation(0.1f, 0.2f, 0.3f);
  // With a scale of 2 the transpose of a is no longer its inverse, so mixing up the two would
  // show.
  a.Scale(2.0f);
  b.SetEuler(0.7f, -0.4f, 1.3f);
  bt.SetTranspose(b);
  at.SetTranspose(a);
  sMatrix33 product, reference;
  product.MulTransposed(a, b);
  reference.Mul(a, bt);
  // Bit equality means the combined product has to add its terms in the same order as Mul with an
  // explicit transpose.
  EXPECT_EQ(std::memcmp(&product, &reference, sizeof product), 0);
  product.TransposedMul(a, b);
  reference.Mul(at, b);
  EXPECT_EQ(std::memcmp(&product, &reference, sizeof product), 0);

  sMatrix33 r;
  r.SetRotation(1, 2, 3);
  product.MulTransposed(r, r);
  ExpectIdentity(product, 1e-6f);
  sMatrix33 t = r;
  t.Transpose();
  t.Transpose();
  EXPECT_EQ(std::memcmp(&t, &r, sizeof t), 0);
}

TEST(Matrix33, AxisRotation)
{
  for (float c : {0.0f, 0.5f, 2.0f}) {
    sMatrix33 axis, angles;
    // The axis has length 5, so the call must normalise it to agree with a plain turn about z.
    axis.SetAxisAngle(c, sFVector{0, 0, 5});
    angles.SetRotation(0, 0, c);
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(axis.m[i][k], angles.m[i][k], 1e-6f);
  }
  sMatrix33 zero;
  // A zero axis has no direction to turn about; the result is the exact identity, whatever the
  // angle.
  zero.SetAxisAngle(1.0f, sFVector{0, 0, 0});
  ExpectIdentity(zero, 0.0f);
}

TEST(Matrix33, DirectionBasis)
{
  sMatrix33 m;
  m.SetDirection(sFVector{0, 0, 3});
  ExpectIdentity(m, 1e-7f);
  // Along the up vector the first cross product vanishes and the normalise
  // fallback (1, 0, 0) takes its place: no NaN.
  m.SetDirection(sFVector{0, 2, 0});
  EXPECT_EQ(m.m[0][0], 1.0f);
  // Row 2 holds the normalised direction: (0, 2, 0) becomes (0, 1, 0).
  EXPECT_EQ(m.m[2][1], 1.0f);
  for (auto& row : m.m)
    for (float v : row)
      EXPECT_FALSE(std::isnan(v));
}

TEST(Matrix33, OrthonormalizeByCounter)
{
  sMatrix33 drifted;
  drifted.SetRotation(0.4f, 0.5f, 0.6f);
  // Stretching one column spoils both the row lengths and the right angles between rows.
  for (auto& row : drifted.m)
    row[0] *= 1.01f;
  for (int counter : {0, 5, 10, 23}) {
    sMatrix33 m = drifted;
    m.Orthonormalize(counter);
    // Counter 23 must leave the matrix untouched to the bit. The row formula below does not
    // express that, since 23 & 15 = 7 would give row 1, so this case has to leave the loop first.
    if (counter == 23) {
      EXPECT_EQ(std::memcmp(&m, &drifted, sizeof m), 0);
      continue;
    }
    // Counters 0, 5 and 10 start at rows 0, 1 and 2, and the modulo wraps the second row: counter
    // 10 checks rows 2 and 0. The third row is not checked.
    int first = (counter & 15) / 5;
    for (int row : {first, (first + 1) % 3})
      EXPECT_NEAR(std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]),
                  1.0f, 1e-6f);
  }
}

TEST(FMatrix, SplitAndJoin)
{
  sMatrix33 r;
  r.SetRotation(0.1f, 0.2f, 0.3f);
  sFMatrix m;
  m.Set(r, sFVector{1, 2, 3});
  EXPECT_EQ(m.m[0][3], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
  sMatrix33 back;
  sFVector t;
  // Either output may be null when only the other part is wanted.
  m.Get(&back, nullptr);
  m.Get(nullptr, &t);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
  EXPECT_EQ(t.y, 2.0f);
  sFMatrix moved;
  moved.CopyWithTranslation(m, sFVector{7, 8, 9});
  EXPECT_EQ(moved.m[3][2], 9.0f);
  EXPECT_EQ(moved.m[1][1], m.m[1][1]);

  // The fourth value of each row (4, 8, 12) must be dropped: row 3 and column 3 of the result come
  // out as 0 where checked.
  const float rows[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  sFMatrix transposed;
  transposed.SetRotationTransposed(rows);
  EXPECT_EQ(transposed.m[0][1], 5.0f);
  EXPECT_EQ(transposed.m[2][0], 3.0f);
  EXPECT_EQ(transposed.m[3][0], 0.0f);
  EXPECT_EQ(transposed.m[0][3], 0.0f);

  sFMatrix scale;
  scale.SetScale(2, 3, 4);
  sFVector p{1, 1, 1};
  p.Transform(scale);
  EXPECT_EQ(p.x, 2.0f);
  EXPECT_EQ(p.z, 4.0f);
}

TEST(FMatrix, WordStreamRoundTrip)
{
  std::mt19937 random(5);
  sFMatrix m = RandomMatrix(random);
  // 16 floats of 4 bytes each.
  uint8_t bytes[64];
  sWordWriter out(bytes, sizeof bytes);
  m.Write(out);
  EXPECT_TRUE(out.Ok());
  sFMatrix back;
  sWordReader in(bytes, sizeof bytes);
  back.Read(in);
  EXPECT_TRUE(in.Ok());
  EXPECT_TRUE(SameBits(m, back));
  // 60 bytes hold 15 words, so only the last entry is missing. It must read as 0 and not keep the
  // value from the previous read.
  sWordReader shortIn(bytes, 60);
  back.Read(shortIn);
  EXPECT_TRUE(shortIn.Failed());
  EXPECT_EQ(back.m[3][3], 0.0f);
}

}  // namespace
