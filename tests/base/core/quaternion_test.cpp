#include "base/core/quaternion.hpp"

#include "base/core/matrix.hpp"
#include "base/core/word_cursor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

sFQuat AxisAngle(float angle, sFVector axis)
{
  sFQuat q;
  q.SetAxisAngle(angle, axis);
  return q;
}

sMatrix33 MatrixOf(const sFQuat& q)
{
  sMatrix33 m;
  m.SetFromQuat(q);
  return m;
}

void ExpectSameMatrix(const sMatrix33& a, const sMatrix33& b, float tolerance)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(a.m[i][k], b.m[i][k], tolerance) << i << "," << k;
}

// q and -q are the same rotation.
void ExpectSameRotation(const sFQuat& a, const sFQuat& b, float tolerance)
{
  float sign = a.Dot(b) < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(a.x, sign * b.x, tolerance);
  EXPECT_NEAR(a.y, sign * b.y, tolerance);
  EXPECT_NEAR(a.z, sign * b.z, tolerance);
  EXPECT_NEAR(a.w, sign * b.w, tolerance);
}

sFQuat RandomUnit(std::mt19937& random)
{
  std::normal_distribution<float> n;
  sFQuat q;
  q.Set(n(random), n(random), n(random), n(random));
  q.Normalize();
  return q;
}

TEST(Quaternion, ToMatrixAndBack)
{
  std::mt19937 random(6);
  for (int i = 0; i < 500; i++) {
    sFQuat q = RandomUnit(random);
    sFMatrix m;
    m.SetFromQuat(q);
    sFQuat back;
    back.SetFromMatrix(m);
    ExpectSameRotation(back, q, 2e-5f);
  }
  // Half turns have a trace of -1: each largest diagonal element in turn.
  const sFVector axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
  for (const sFVector& axis : axes) {
    sFQuat q = AxisAngle(kPi, axis);
    sFMatrix m;
    m.SetFromQuat(q);
    sFQuat back;
    back.SetFromMatrix(m);
    ExpectSameRotation(back, q, 1e-6f);
  }
}

// The matrix of a quaternion about z turns x toward +y, the opposite sense
// of sMatrix33::SetRotation, whose x goes to (cos c, -sin c, 0).
TEST(Quaternion, SenseAgainstTheAngleRotation)
{
  sMatrix33 angles;
  angles.SetRotation(0, 0, -0.8f);
  ExpectSameMatrix(MatrixOf(AxisAngle(0.8f, sFVector{0, 0, 1})), angles, 1e-6f);
}

// this * other rotates by other first: M(p * q) = M(q) * M(p).
TEST(Quaternion, ProductOrder)
{
  std::mt19937 random(7);
  for (int i = 0; i < 100; i++) {
    sFQuat p = RandomUnit(random), q = RandomUnit(random);
    sFQuat pq = p;
    pq.Mul(q);
    sMatrix33 expected;
    expected.Mul(MatrixOf(q), MatrixOf(p));
    ExpectSameMatrix(MatrixOf(pq), expected, 1e-5f);
  }
  // SetEuler is z by c times y by b times x by a, so x applies first.
  sFQuat e;
  e.SetEuler(0.3f, -0.6f, 1.2f);
  sMatrix33 xy, xyz;
  xy.Mul(MatrixOf(AxisAngle(0.3f, sFVector{1, 0, 0})), MatrixOf(AxisAngle(-0.6f, sFVector{0, 1, 0})));
  xyz.Mul(xy, MatrixOf(AxisAngle(1.2f, sFVector{0, 0, 1})));
  ExpectSameMatrix(MatrixOf(e), xyz, 1e-5f);
}

TEST(Quaternion, NormalizeAndAxisFallbacks)
{
  sFQuat zero{0, 0, 0, 0};
  zero.Normalize();
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.w, 0.0f);
  sFQuat tiny = AxisAngle(1.0f, sFVector{1e-5f, 0, 0});
  EXPECT_EQ(tiny.w, 1.0f);
  EXPECT_EQ(tiny.x, 0.0f);
  sFQuat q{0, 0, 3, 4};
  q.Normalize();
  EXPECT_FLOAT_EQ(q.z, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(Quaternion, SlerpEndPointsAndShorterArc)
{
  sFQuat from = AxisAngle(0.2f, sFVector{0, 1, 0});
  sFQuat to = AxisAngle(1.4f, sFVector{0, 1, 0});
  sFQuat r;
  r.Slerp(from, to, 0.0f);
  ExpectSameRotation(r, from, 1e-6f);
  r.Slerp(from, to, 1.0f);
  ExpectSameRotation(r, to, 1e-6f);
  r.Slerp(from, to, 0.5f);
  ExpectSameRotation(r, AxisAngle(0.8f, sFVector{0, 1, 0}), 1e-6f);

  // q and -q: the sign flip makes every blend q itself.
  sFQuat minus{-from.x, -from.y, -from.z, -from.w};
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    r.Slerp(from, minus, t);
    EXPECT_NEAR(r.y, from.y, 1e-6f);
    EXPECT_NEAR(r.w, from.w, 1e-6f);
  }
  // Lerp has no sign flip.
  r.Lerp(from, to, 0.5f);
  ExpectSameRotation(r, AxisAngle(0.8f, sFVector{0, 1, 0}), 1e-6f);
  r.Lerp(from, minus, 0.25f);
  EXPECT_NEAR(r.w, from.w, 1e-6f);
}

TEST(Quaternion, PackedForm)
{
  int16_t packed[4];
  sFQuat identity;
  identity.Identity();
  identity.GetPacked(packed);
  EXPECT_EQ(packed[0], 0);
  EXPECT_EQ(packed[3], 16384);

  sFQuat q{-0.99999f, 0.5f, 1.99999f, -3.0f};  // truncated toward zero, limited
  q.GetPacked(packed);
  EXPECT_EQ(packed[0], -16383);
  EXPECT_EQ(packed[1], 8192);
  EXPECT_EQ(packed[2], 32767);
  EXPECT_EQ(packed[3], -32768);

  const int16_t values[4] = {16384, -8192, 1, 0};
  sFQuat p;
  p.SetPacked(values);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, -0.5f);
  EXPECT_EQ(p.z, 1.0f / 16384.0f);

  uint8_t bytes[12];
  sWordWriter out(bytes, sizeof bytes);
  p.WritePacked(out);
  p.Write(out);  // four words do not fit in the four bytes left
  EXPECT_TRUE(out.Failed());
  sWordReader in(bytes, 8);
  sFQuat back;
  back.ReadPacked(in);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(back.y, -0.5f);
}

}  // namespace
