/*
 * Builds, combines and stores rotations as quaternions. Slerp and Lerp choose weights and share
 * Blend, which returns a normalised result. The stream methods for packed values go through
 * SetPacked and GetPacked, while Read and Write move full floats. Reading and writing must keep
 * the same component order.
 */
#include "base/core/quaternion.hpp"

#include "base/core/matrix.hpp"
#include "base/core/rounding.hpp"
#include "base/core/word_cursor.hpp"

#include <cmath>

namespace {

int16_t PackComponent(float value)
{
  // The conversion saturates and the limit below keeps the cast from wrapping: 1.0 packs to 16384,
  // 2.0 to 32767.
  int packed = sTruncToInt(value * 16384.0f);
  return int16_t(packed < -32768 ? -32768 : packed > 32767 ? 32767 : packed);
}

sFQuat Blend(const sFQuat& a, float wa, const sFQuat& b, float wb)
{
  // Built in a separate object, so the target of a blend may also be one of its inputs.
  sFQuat r;
  r.Set(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
  r.Normalize();
  return r;
}

}  // namespace

void sFQuat::Mul(const sFQuat& o)
{
  // The copy keeps the old components, since each line below overwrites one that later lines need.
  const sFQuat q = *this;
  x = q.w * o.x + q.x * o.w + q.y * o.z - q.z * o.y;
  y = q.w * o.y - q.x * o.z + q.y * o.w + q.z * o.x;
  z = q.w * o.z + q.x * o.y - q.y * o.x + q.z * o.w;
  w = q.w * o.w - q.x * o.x - q.y * o.y - q.z * o.z;
}

void sFQuat::SetAxisAngle(float angle, const sFVector& axis)
{
  float squared = axis.Dot(axis);
  if (squared <= 1e-9f) {
    Identity();
    return;
  }
  // Dividing by the length lets the axis have any size: axis (0, 0, 2) with angle pi gives s = 0.5
  // and the result (0, 0, 1, 0).
  float s = std::sin(angle * 0.5f) / std::sqrt(squared);
  Set(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

void sFQuat::SetEuler(float a, float b, float c)
{
  sFQuat turn;
  // Since Mul applies its argument first, the finished rotation turns about x, then y, then z.
  SetAxisAngle(c, sFVector{0.0f, 0.0f, 1.0f});
  turn.SetAxisAngle(b, sFVector{0.0f, 1.0f, 0.0f});
  Mul(turn);
  turn.SetAxisAngle(a, sFVector{1.0f, 0.0f, 0.0f});
  Mul(turn);
}

// With a positive trace from the trace; otherwise from the largest diagonal
// element i, with j and k the next two indices in the cycle 0, 1, 2.
void sFQuat::SetFromMatrix(const sFMatrix& matrix)
{
  const auto& m = matrix.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0.0f) {
    // For a rotation matrix, trace + 1 is 4w², so s is 2w. The identity has trace 3, s = 2 and w =
    // 1.
    float s = std::sqrt(trace + 1.0f);
    float f = 0.5f / s;
    Set((m[1][2] - m[2][1]) * f, (m[2][0] - m[0][2]) * f, (m[0][1] - m[1][0]) * f, s * 0.5f);
    return;
  }
  int i = 0;
  if (m[1][1] > m[0][0])
    i = 1;
  if (m[2][2] > m[i][i])
    i = 2;
  int j = (i + 1) % 3;
  int k = (j + 1) % 3;
  // Here s is twice component i. A half turn about x has diagonal (1, -1, -1), so i = 0, s = 2 and
  // x = 1.
  float s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
  float f = s == 0.0f ? 0.0f : 0.5f / s;
  float v[3];
  v[i] = s * 0.5f;
  v[j] = (m[i][j] + m[j][i]) * f;
  v[k] = (m[i][k] + m[k][i]) * f;
  Set(v[0], v[1], v[2], (m[j][k] - m[k][j]) * f);
}

void sFQuat::Normalize()
{
  float length = std::sqrt(Dot(*this));
  if (length == 0.0f)
    return;
  x /= length;
  y /= length;
  z /= length;
  w /= length;
}

void sFQuat::Slerp(const sFQuat& from, const sFQuat& to, float t)
{
  sFQuat target = to;
  float cosine = from.Dot(to);
  if (cosine < 0.0f) {
    // A quaternion and its negative are the same rotation, so the flip changes only the path
    // taken.
    target.Set(-to.x, -to.y, -to.z, -to.w);
    cosine = -cosine;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Near a cosine of 1 the sine below approaches 0 and the division loses its meaning. The test
  // also keeps a cosine rounded above 1 away from acos. At cosine 0 and t = 0.5 both weights are
  // about 0.707.
  if (1.0f - cosine > 0.001f) {
    float theta = std::acos(cosine);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  *this = Blend(from, wa, target, wb);
}

void sFQuat::Lerp(const sFQuat& from, const sFQuat& to, float t) { *this = Blend(from, 1.0f - t, to, t); }

void sFQuat::SetPacked(const int16_t packed[4])
{
  constexpr float scale = 1.0f / 16384.0f;
  // Not normalised here, so the truncation done by packing stays in the length.
  Set(packed[0] * scale, packed[1] * scale, packed[2] * scale, packed[3] * scale);
}

void sFQuat::GetPacked(int16_t packed[4]) const
{
  packed[0] = PackComponent(x);
  packed[1] = PackComponent(y);
  packed[2] = PackComponent(z);
  packed[3] = PackComponent(w);
}

void sFQuat::ReadPacked(sWordReader& in)
{
  int16_t packed[4];
  in.Bytes(packed, sizeof packed);
  SetPacked(packed);
}

void sFQuat::WritePacked(sWordWriter& out) const
{
  int16_t packed[4];
  GetPacked(packed);
  out.Bytes(packed, sizeof packed);
}

void sFQuat::Read(sWordReader& in)
{
  x = in.Float();
  y = in.Float();
  z = in.Float();
  w = in.Float();
}

void sFQuat::Write(sWordWriter& out) const
{
  out.Float(x);
  out.Float(y);
  out.Float(z);
  out.Float(w);
}
