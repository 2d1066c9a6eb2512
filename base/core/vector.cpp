/*
 * Implements the longer vector operations: lengths, normalising, projection, cross products,
 * blending, matrix products, colour packing and word streams. The products of three components
 * with a matrix go through two templates that return a fresh result, so source and destination may
 * be the same object. Methods that write one component while another still depends on its old
 * value work from locals first. The stream methods report no errors: a reader past its end yields
 * zeros and latches its failed flag, so the caller has to check the stream.
 */
#include "base/core/vector.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/rounding.hpp"
#include "base/core/word_cursor.hpp"

#include <cmath>

namespace {

// The byte of a colour component: * 255, truncated, limited to 0..255.
uint32_t ColorByte(float value)
{
  // The limits apply after truncation: 0.5 gives 127.5 and so 127, while 1.5 gives 382 and is cut
  // to 255.
  int byte = sTruncToInt(value * 255.0f);
  return uint32_t(byte < 0 ? 0 : byte > 255 ? 255 : byte);
}

// v * R and v * transpose(R) for the 3x3 rotation part of either matrix.
template <class M>
sFVector TimesRotation(const sFVector& v, const M& m)
{
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

template <class M>
sFVector TimesTransposedRotation(const sFVector& v, const M& m)
{
  // Each result component is the dot product of v with one row of m, where TimesRotation uses the
  // columns.
  return {v.x * m.m[0][0] + v.y * m.m[0][1] + v.z * m.m[0][2], v.x * m.m[1][0] + v.y * m.m[1][1] + v.z * m.m[1][2],
          v.x * m.m[2][0] + v.y * m.m[2][1] + v.z * m.m[2][2]};
}

}  // namespace

float sFVector::Length() const { return std::sqrt(x * x + y * y + z * z); }

float sFVector::MaxAbs() const
{
  float ax = std::fabs(x);
  float ay = std::fabs(y);
  float az = std::fabs(z);
  float larger = ax > ay ? ax : ay;
  return larger > az ? larger : az;
}

float sFVector::AbsSum() const { return std::fabs(x) + std::fabs(y) + std::fabs(z); }

void sFVector::Normalize()
{
  // The threshold is on the squared length, so vectors shorter than about 3.2e-5 get the fixed
  // axis and the division below never meets zero. For (3, 0, 4) the square is 25, the length 5 and
  // the result (0.6, 0, 0.8).
  float squared = x * x + y * y + z * z;
  if (squared <= 1e-9f) {
    Set(1.0f, 0.0f, 0.0f);
    return;
  }
  float length = std::sqrt(squared);
  x /= length;
  y /= length;
  z /= length;
}

void sFVector::SetNormalized(const sFVector& v)
{
  *this = v;
  // Works on the copy just made, so v stays unchanged unless it is this vector itself.
  Normalize();
}

void sFVector::Project(const sFVector& unit)
{
  // The dot product needs the old components, so it is taken before Set overwrites them.
  float d = Dot(unit);
  Set(unit.x * d, unit.y * d, unit.z * d);
}

void sFVector::RemoveProjection(const sFVector& unit) { AddScaled(unit, -Dot(unit)); }

void sFVector::SetCross(const sFVector& a, const sFVector& b)
{
  // Built in a local because a or b may be this vector, and each component needs two others of
  // both inputs.
  sFVector r;
  r.x = a.y * b.z - a.z * b.y;
  r.y = a.z * b.x - a.x * b.z;
  r.z = a.x * b.y - a.y * b.x;
  *this = r;
}

void sFVector::Blend(sFVector& other, float t)
{
  float u = 1.0f - t;
  Set(x * u + other.x * t, y * u + other.y * t, z * u + other.z * t);
  // other must be written last, since the blend above still reads its old value.
  other = *this;
}

void sFVector::UpdateBounds(sFVector& min, sFVector& max) const
{
  // Min and max are tested independently, without an else, so a box that starts inverted (min
  // huge, max hugely negative) takes both limits from its first point.
  if (x < min.x)
    min.x = x;
  if (y < min.y)
    min.y = y;
  if (z < min.z)
    min.z = z;
  if (x > max.x)
    max.x = x;
  if (y > max.y)
    max.y = y;
  if (z > max.z)
    max.z = z;
}

void sFVector::Rotate(const sMatrix33& m) { *this = TimesRotation(*this, m); }
void sFVector::SetRotate(const sFVector& src, const sMatrix33& m) { *this = TimesRotation(src, m); }
void sFVector::RotateBack(const sMatrix33& m) { *this = TimesTransposedRotation(*this, m); }
void sFVector::Rotate(const sFMatrix& m) { *this = TimesRotation(*this, m); }
void sFVector::RotateBack(const sFMatrix& m) { *this = TimesTransposedRotation(*this, m); }

void sFVector::Transform(const sFMatrix& m)
{
  // The rotation has to come first: adding the translation earlier would rotate it along with the
  // point.
  Rotate(m);
  x += m.m[3][0];
  y += m.m[3][1];
  z += m.m[3][2];
}

void sFVector::TransformBack(const sFMatrix& m)
{
  RotateBack(m);
  x += m.m[3][0];
  y += m.m[3][1];
  z += m.m[3][2];
}

void sFVector::Read(sWordReader& in)
{
  x = in.Float();
  y = in.Float();
  z = in.Float();
}

void sFVector::Write(sWordWriter& out) const
{
  out.Float(x);
  out.Float(y);
  out.Float(z);
}

void sFVector::Print() const { sDPrintF("%6.3f %6.3f %6.3f\n", x, y, z); }

void sFVector2::Rotate(const sMatrix33& m)
{
  // Both sums need the old x and y, so neither may be stored before the other is computed. The y
  // member plays the part of z, hence row and column 2.
  float nx = x * m.m[0][0] + y * m.m[2][0];
  float ny = x * m.m[0][2] + y * m.m[2][2];
  x = nx;
  y = ny;
}

void sFVector2::Project(const sFVector2& unit)
{
  float d = Dot(unit);
  x = unit.x * d;
  y = unit.y * d;
}

void sFVector2::RemoveProjection(const sFVector2& unit)
{
  float d = Dot(unit);
  x -= unit.x * d;
  y -= unit.y * d;
}

void sFVector2::Blend(sFVector2& other, float t)
{
  float u = 1.0f - t;
  x = x * u + other.x * t;
  y = y * u + other.y * t;
  other = *this;
}

void sFVector2::Read(sWordReader& in)
{
  x = in.Float();
  y = in.Float();
}

void sFVector2::Write(sWordWriter& out) const
{
  out.Float(x);
  out.Float(y);
}

float sFVector4::Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }

void sFVector4::Normalize()
{
  float squared = x * x + y * y + z * z + w * w;
  if (squared <= 1e-9f) {
    Set(1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  float length = std::sqrt(squared);
  x /= length;
  y /= length;
  z /= length;
  w /= length;
}

void sFVector4::SetNormalized(const sFVector& v)
{
  sFVector n;
  n.SetNormalized(v);
  SetVector(n);
}

void sFVector4::SetRotate(const sFVector4& src, const sFMatrix& m)
{
  sFVector r = TimesRotation(sFVector{src.x, src.y, src.z}, m);
  Set(r.x, r.y, r.z, src.w);
}

void sFVector4::SetTransform(const sFVector4& src, const sFMatrix& m)
{
  // src.w plays no part: the translation is added in full whatever its value.
  sFVector r = TimesRotation(sFVector{src.x, src.y, src.z}, m);
  Set(r.x + m.m[3][0], r.y + m.m[3][1], r.z + m.m[3][2], 1.0f);
}

void sFVector4::SetTransform4(const sFVector4& src, const sFMatrix& m)
{
  // The copy lets src be this vector, since each row below reads all four old components.
  const sFVector4 v = src;
  x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
}

void sFVector4::SetCross(const sFVector4& a, const sFVector4& b)
{
  Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

void sFVector4::SetColor(uint32_t color)
{
  x = float(color & 0xFF) / 255.0f;
  y = float((color >> 8) & 0xFF) / 255.0f;
  z = float((color >> 16) & 0xFF) / 255.0f;
  w = float(color >> 24) / 255.0f;
}

uint32_t sFVector4::GetColor() const
{
  // With SetColor's order, 0x000000FF loads as x = 1 and is packed here as 0x00FF0000.
  return ColorByte(w) << 24 | ColorByte(x) << 16 | ColorByte(y) << 8 | ColorByte(z);
}

void sFVector4::Read(sWordReader& in)
{
  // x, y and z come first in the stream and w last, matching Write.
  Read3(in);
  w = in.Float();
}

void sFVector4::Write(sWordWriter& out) const
{
  Write3(out);
  out.Float(w);
}

void sFVector4::Read3(sWordReader& in)
{
  x = in.Float();
  y = in.Float();
  z = in.Float();
}

void sFVector4::Write3(sWordWriter& out) const
{
  out.Float(x);
  out.Float(y);
  out.Float(z);
}

void sFVector4::Print() const { sDPrintF("%6.3f %6.3f %6.3f %6.3f\n", x, y, z, w); }
