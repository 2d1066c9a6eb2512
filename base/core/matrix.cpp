/*
 * Builds, combines, inverts and streams the float 3x3 and 4x4 matrices, which act on row vectors,
 * so the translation of a 4x4 matrix sits in row 3 and the left factor of a product applies first.
 * The free functions at the top hold the element formulas, and the methods of both matrix types
 * are mostly thin wrappers over them. The 4x4 rotation setters go through SetUpper, which also
 * resets the translation, so a translation has to be set after them. Products are finished in
 * temporaries before they are stored, so the destination may also be an operand.
 */
#include "base/core/matrix.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/fixed_vector.hpp"
#include "base/core/quaternion.hpp"
#include "base/core/word_cursor.hpp"

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// The 3x3 products: element (i, k) sums a(i, j) * b(j, k) from j = 0, with
// a and b read through accessors so that the transposed forms share it.
template <class A, class B>
sMatrix33 Product3(A a, B b)
{
  // Collected in a local because the accessors may read the matrix that the caller assigns the
  // result to.
  sMatrix33 r;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      r.m[i][k] = a(i, 0) * b(0, k) + a(i, 1) * b(1, k) + a(i, 2) * b(2, k);
  return r;
}

// For row vectors this is a turn by c about z, then by b about x, then by a about y. With a = b =
// 0 and c at 90 degrees, row 0 is (0, -1, 0), so the x axis goes to -y. AnglesOf depends on this
// exact layout: change both together.
void RotationRows(float (*out)[3], float a, float b, float c)
{
  float sa = std::sin(a), ca = std::cos(a);
  float sb = std::sin(b), cb = std::cos(b);
  float sc = std::sin(c), cc = std::cos(c);
  out[0][0] = ca * cc - sa * sb * sc;
  out[0][1] = -cb * sc;
  out[0][2] = ca * sb * sc + sa * cc;
  out[1][0] = ca * sc + sa * sb * cc;
  out[1][1] = cb * cc;
  out[1][2] = sa * sc - ca * sb * cc;
  out[2][0] = -sa * cb;
  out[2][1] = sb;
  out[2][2] = ca * cb;
}

// The order here is a about x, then b about y, then c about z, and each turn runs opposite to its
// counterpart in RotationRows: c at 90 degrees takes x to +y. AnglesOf therefore does not recover
// these angles.
void EulerRows(float (*out)[3], float a, float b, float c)
{
  float sa = std::sin(a), ca = std::cos(a);
  float sb = std::sin(b), cb = std::cos(b);
  float sc = std::sin(c), cc = std::cos(c);
  out[0][0] = cb * cc;
  out[0][1] = cb * sc;
  out[0][2] = -sb;
  out[1][0] = sa * sb * cc - ca * sc;
  out[1][1] = sa * sb * sc + ca * cc;
  out[1][2] = sa * cb;
  out[2][0] = ca * sb * cc + sa * sc;
  out[2][1] = ca * sb * sc - sa * cc;
  out[2][2] = ca * cb;
}

// Expects a unit quaternion, since nothing here divides by the length: (0, 0, 1, 1) would give a
// row 0 of (-1, 2, 0), which is no rotation. The sense matches EulerRows: z = w = sqrt(0.5) takes
// the x axis to +y.
void QuatRows(float (*out)[3], const sFQuat& q)
{
  out[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  out[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
  out[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
  out[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
  out[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  out[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
  out[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
  out[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
  out[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
}

// The angles of a rotation given by its elements m01, m11, m20, m21, m22.
void AnglesOf(float m01, float m11, float m20, float m21, float m22, float& a, float& b, float& c)
{
  // Inverts RotationRows: m20 = -sin a cos b and m22 = cos a cos b, so their ratio leaves a while
  // cos b is positive; m01 and m11 give c in the same way.
  a = std::atan2(-m20, m22);
  // The root is |cos b|, so b comes back within -90 to 90 degrees. Angles set as (0, 120, 0)
  // degrees return as b = 60 with a and c each half a turn, which is the same rotation. Near b =
  // 90 degrees the arguments for a and c shrink to rounding noise and the two are no longer
  // separately determined.
  b = std::atan2(m21, std::sqrt(m20 * m20 + m22 * m22));
  c = std::atan2(-m01, m11);
}

// An sFMatrix with the given upper 3x3 part and zero translation.
void SetUpper(sFMatrix& out, const sMatrix33& r)
{
  for (int i = 0; i < 3; i++) {
    for (int k = 0; k < 3; k++)
      out.m[i][k] = r.m[i][k];
    // Column 3 becomes (0, 0, 0, 1), the form that MulAffine takes for granted.
    out.m[i][3] = 0.0f;
  }
  out.m[3][0] = out.m[3][1] = out.m[3][2] = 0.0f;
  out.m[3][3] = 1.0f;
}

}  // namespace

void sMatrix33::Identity()
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = i == k ? 1.0f : 0.0f;
}

void sMatrix33::SetFromMatrix(const sFMatrix& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = other.m[i][k];
}

// 0x18000 becomes 1.5. The division by a power of two is exact, but the conversion to float keeps
// 24 significant bits, so elements of 256.0 and more can lose their lowest bits.
void sMatrix33::SetFromXMatrix(const sXMatrix& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = float(other.m[i][k]) / 65536.0f;
}

void sMatrix33::SetRotation(float a, float b, float c) { RotationRows(m, a, b, c); }

void sMatrix33::GetRotation(float& a, float& b, float& c) const
{
  AnglesOf(m[0][1], m[1][1], m[2][0], m[2][1], m[2][2], a, b, c);
}

void sMatrix33::SetEuler(float a, float b, float c) { EulerRows(m, a, b, c); }
void sMatrix33::SetFromQuat(const sFQuat& q) { QuatRows(m, q); }

void sMatrix33::SetDirection(const sFVector& direction)
{
  sSetDirectionRows(*this, direction, sFVector{0.0f, 1.0f, 0.0f});
}

void sMatrix33::SetAxisAngle(float angle, const sFVector& axis)
{
  float squared = axis.Dot(axis);
  // A zero axis has no direction and would divide by zero below, so it yields no rotation.
  if (squared <= 0.0f) {
    Identity();
    return;
  }
  sFVector a = axis;
  a.Scale(1.0f / std::sqrt(squared));
  const float v[3] = {a.x, a.y, a.z};
  // The cross-product matrix K with K v = a x v for a column v.
  const float cross[3][3] = {{0.0f, -a.z, a.y}, {a.z, 0.0f, -a.x}, {-a.y, a.x, 0.0f}};
  float s = std::sin(angle);
  float c = std::cos(angle);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) {
      // The part along the axis is kept, the part across it is scaled by the cosine, and the cross
      // matrix adds the sine part. Used with row vectors, the sense is that of SetRotation: axis
      // (0, 0, 2) at 90 degrees is normalised to (0, 0, 1) and gives row 0 = (0, -1, 0).
      float outer = v[i] * v[k];
      m[i][k] = outer + c * ((i == k ? 1.0f : 0.0f) - outer) + s * cross[i][k];
    }
}

void sMatrix33::Mul(const sMatrix33& a, const sMatrix33& b)
{
  *this = Product3([&](int i, int j) { return a.m[i][j]; }, [&](int j, int k) { return b.m[j][k]; });
}

// Swapping the indices in the accessor of b reads it transposed without making a copy.
void sMatrix33::MulTransposed(const sMatrix33& a, const sMatrix33& b)
{
  *this = Product3([&](int i, int j) { return a.m[i][j]; }, [&](int j, int k) { return b.m[k][j]; });
}

void sMatrix33::TransposedMul(const sMatrix33& a, const sMatrix33& b)
{
  *this = Product3([&](int i, int j) { return a.m[j][i]; }, [&](int j, int k) { return b.m[j][k]; });
}

// Works from a copy so that the source is not overwritten while its elements are still being read.
void sMatrix33::Transpose() { SetTranspose(sMatrix33(*this)); }

void sMatrix33::SetTranspose(const sMatrix33& other)
{
  sSetTransposeRows(*this, other);
}

void sMatrix33::Add(const sMatrix33& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] += other.m[i][k];
}

void sMatrix33::Sub(const sMatrix33& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] -= other.m[i][k];
}

void sMatrix33::Scale(float s)
{
  for (auto& row : m)
    for (float& value : row)
      value *= s;
}

void sMatrix33::Orthonormalize(int counter)
{
  sOrthonormalizeRows<sFVector>(*this, counter);
}

// Takes nine floats row by row, the order in which Write emits them; the two must stay in step.
void sMatrix33::Read(sWordReader& in)
{
  for (auto& row : m)
    for (float& value : row)
      value = in.Float();
}

void sMatrix33::Write(sWordWriter& out) const
{
  for (const auto& row : m)
    for (float value : row)
      out.Float(value);
}

void sMatrix33::Print() const
{
  for (const auto& row : m)
    sDPrintF("%6.3f %6.3f %6.3f\n", row[0], row[1], row[2]);
}

void sFMatrix::Identity()
{
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++)
      m[i][k] = i == k ? 1.0f : 0.0f;
}

void sFMatrix::SetRotation33(const sMatrix33& rotation) { SetUpper(*this, rotation); }

void sFMatrix::Set(const sMatrix33& rotation, const sFVector& translation)
{
  SetUpper(*this, rotation);
  m[3][0] = translation.x;
  m[3][1] = translation.y;
  m[3][2] = translation.z;
}

// Either pointer may be null to skip that part.
void sFMatrix::Get(sMatrix33* rotation, sFVector* translation) const
{
  if (rotation)
    rotation->SetFromMatrix(*this);
  if (translation)
    translation->Set(m[3][0], m[3][1], m[3][2]);
}

void sFMatrix::CopyWithTranslation(const sFMatrix& other, const sFVector& translation)
{
  *this = other;
  m[3][0] = translation.x;
  m[3][1] = translation.y;
  m[3][2] = translation.z;
}

void sFMatrix::SetScale(float a, float b, float c)
{
  Identity();
  m[0][0] = a;
  m[1][1] = b;
  m[2][2] = c;
}

void sFMatrix::SetScale(float s) { SetScale(s, s, s); }

void sFMatrix::SetRotation(float a, float b, float c)
{
  sMatrix33 r;
  r.SetRotation(a, b, c);
  SetUpper(*this, r);
}

void sFMatrix::GetRotation(float& a, float& b, float& c) const
{
  AnglesOf(m[0][1], m[1][1], m[2][0], m[2][1], m[2][2], a, b, c);
}

void sFMatrix::SetEuler(float a, float b, float c)
{
  sMatrix33 r;
  r.SetEuler(a, b, c);
  SetUpper(*this, r);
}

void sFMatrix::SetFromQuat(const sFQuat& q)
{
  sMatrix33 r;
  r.SetFromQuat(q);
  SetUpper(*this, r);
}

// Sets orientation only; the translation ends up zero.
void sFMatrix::SetLookAt(const sFVector& direction)
{
  sMatrix33 r;
  r.SetDirection(direction);
  SetUpper(*this, r);
}

// Treats column 3 of both inputs as (0, 0, 0, 1) without reading it, so a projection needs Mul
// instead.
void sFMatrix::MulAffine(const sFMatrix& a, const sFMatrix& b)
{
  sFMatrix r;
  for (int i = 0; i < 4; i++) {
    for (int k = 0; k < 3; k++) {
      r.m[i][k] = a.m[i][0] * b.m[0][k] + a.m[i][1] * b.m[1][k] + a.m[i][2] * b.m[2][k];
      // Row 3 of a has an implied 1 in its last column, which brings in the translation of b. If a
      // moves by (1, 0, 0) and b scales by 2 and moves by (5, 0, 0), the x translation is 1 * 2 +
      // 5 = 7.
      if (i == 3)
        r.m[i][k] += b.m[3][k];
    }
    r.m[i][3] = i == 3 ? 1.0f : 0.0f;
  }
  *this = r;
}

void sFMatrix::Mul(const sFMatrix& a, const sFMatrix& b)
{
  sFMatrix r;
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++)
      r.m[i][k] = a.m[i][0] * b.m[0][k] + a.m[i][1] * b.m[1][k] + a.m[i][2] * b.m[2][k] + a.m[i][3] * b.m[3][k];
  *this = r;
}

#if defined(__SSE__)
void sFMatrix::MulSSE(const sFMatrix& a, const sFMatrix& b)
{
  // Unaligned loads, so the matrices need no 16-byte alignment. Row i of the result is the sum of
  // the rows of b weighted by row i of a, added in the same order as in Mul.
  const __m128 b0 = _mm_loadu_ps(b.m[0]);
  const __m128 b1 = _mm_loadu_ps(b.m[1]);
  const __m128 b2 = _mm_loadu_ps(b.m[2]);
  const __m128 b3 = _mm_loadu_ps(b.m[3]);
  __m128 rows[4];
  for (int i = 0; i < 4; i++) {
    __m128 sum = _mm_mul_ps(_mm_set1_ps(a.m[i][0]), b0);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[i][1]), b1));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[i][2]), b2));
    rows[i] = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(a.m[i][3]), b3));
  }
  // Stored only after the loop above has read all of a, which may be this matrix.
  for (int i = 0; i < 4; i++)
    _mm_storeu_ps(m[i], rows[i]);
}
#else
// Without four-wide instructions the plain product serves.
void sFMatrix::MulSSE(const sFMatrix& a, const sFMatrix& b) { Mul(a, b); }
#endif

// The input is three rows of four; the fourth value of each row is ignored.
void sFMatrix::SetRotationTransposed(const float rows[3][4])
{
  sMatrix33 r;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      r.m[i][k] = rows[k][i];
  SetUpper(*this, r);
}

void sFMatrix::SetTranspose(const sFMatrix& other)
{
  const sFMatrix src = other;
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++)
      m[i][k] = src.m[k][i];
}

// Valid only when the upper 3x3 part is orthonormal, because its transpose then is its inverse; a
// scale of 2 would stay 2 instead of becoming 0.5.
void sFMatrix::InvertOrtho(const sFMatrix& other)
{
  const sFMatrix src = other;
  sMatrix33 r;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      r.m[i][k] = src.m[k][i];
  sFVector t{src.m[3][0], src.m[3][1], src.m[3][2]};
  // From v' = v * R + t follows v = v' * transpose(R) - t * transpose(R), so the new translation
  // is the old one turned by the transpose and negated. If R takes x to +y and t is (1, 0, 0), the
  // turn gives (0, -1, 0) and the result is (0, 1, 0).
  t.Rotate(r);
  t.Negate();
  Set(r, t);
}

// All sixteen elements are streamed, column 3 included, in the row order that Write uses.
void sFMatrix::Read(sWordReader& in)
{
  for (auto& row : m)
    for (float& value : row)
      value = in.Float();
}

void sFMatrix::Write(sWordWriter& out) const
{
  for (const auto& row : m)
    for (float value : row)
      out.Float(value);
}

void sFMatrix::Print() const
{
  for (const auto& row : m)
    sDPrintF("%6.3f %6.3f %6.3f %6.3f\n", row[0], row[1], row[2], row[3]);
}
