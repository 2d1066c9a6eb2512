/*
 * Implements 16.16 vectors and 3x3 matrices, whose products are summed in 64 bits and shifted down
 * once. Vectors are rows multiplied from the left, so in a matrix product the left factor acts
 * first. Length and Normalize scale the sum of squares into the range of the lookup tables and
 * undo the scaling afterwards. These two and the matrix builders that take angles need the math
 * tables to be initialized. Direction, transposition and orthonormalization are left to row
 * templates from matrix_rows.hpp.
 */
#include "base/core/fixed_vector.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/matrix.hpp"
#include "base/core/rounding.hpp"

namespace {

// A 64-bit sum of products shifted once and kept in 32 bits.
int32_t Fixed(int64_t sum) { return int32_t(uint32_t(uint64_t(sum >> 16))); }

int32_t Limited(uint64_t value) { return value > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(value); }

// Negates in 64 bits, because the magnitude of -0x80000000 does not fit in an int32_t.
uint64_t Magnitude(int32_t value) { return value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value); }

// Scales a sum of squares by powers of four into 0x10000 to 0x3FFFF, within
// the tables' range: sum = scaled * 4^shift (shift may be negative).
uint32_t ScaleIntoTable(uint64_t sum, int& shift)
{
  // The sum must not be zero, or the second loop would never end; both callers return early for
  // sums below 4. A vector of length 1.0 has the sum 2^32, which becomes 0x10000 with shift 8.
  shift = 0;
  while (sum >= 0x40000) {
    sum >>= 2;
    shift++;
  }
  while (sum < 0x10000) {
    sum <<= 2;
    shift--;
  }
  return uint32_t(sum);
}

// Each square is at most 2^62, so three of them can pass the signed 64-bit range but still fit
// unsigned.
uint64_t SumOfSquares(const sXVector& v)
{
  return uint64_t(int64_t(v.x) * v.x) + uint64_t(int64_t(v.y) * v.y) + uint64_t(int64_t(v.z) * v.z);
}

// Takes the factors as accessors, so the transposed products only swap indices. The result is
// built in a local matrix, which lets the target also be one of the factors.
template <class A, class B>
sXMatrix Product3(A a, B b)
{
  sXMatrix r;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      r.m[i][k] = Fixed(int64_t(a(i, 0)) * b(0, k) + int64_t(a(i, 1)) * b(1, k) + int64_t(a(i, 2)) * b(2, k));
  return r;
}

}  // namespace

// sqrt(sum) = sqrt(scaled) * 2^shift, and the lookup gives sqrt(scaled) * 256.
int32_t sXVector::Length() const
{
  uint64_t sum = SumOfSquares(*this);
  // Tiny vectors count as zero: (1, 1, 1) has the sum 3 and the length 0.
  if (sum < 4)
    return 0;
  int shift;
  uint32_t scaled = ScaleIntoTable(sum, shift);
  uint64_t root = sISqrtLookup(scaled);
  shift -= 8;
  // Components near the ends of the range give a root above INT32_MAX, which is clamped instead of
  // wrapping to a negative length.
  return Limited(shift >= 0 ? root << shift : root >> -shift);
}

// 1 / sqrt(sum) = 2^-shift * lookup / 2^24, so a component c becomes
// c * lookup >> (8 + shift); with the sum at least 4 the shift is at least 1.
void sXVector::Normalize()
{
  uint64_t sum = SumOfSquares(*this);
  // A vector too short to have a usable direction becomes the unit x axis, so callers get a unit
  // vector even from zero.
  if (sum < 4) {
    Set(0x10000, 0, 0);
    return;
  }
  int shift;
  uint32_t scaled = ScaleIntoTable(sum, shift);
  int64_t inverse = sIInvSqrtLookup(scaled);
  // For (0x20000, 0, 0) the sum 2^34 scales to 0x10000 with shift 9, the lookup gives about
  // 0x10000, and 2^33 >> 17 is 0x10000, or 1.0.
  shift += 8;
  x = int32_t((x * inverse) >> shift);
  y = int32_t((y * inverse) >> shift);
  z = int32_t((z * inverse) >> shift);
}

void sXVector::SetNormalized(const sXVector& v)
{
  *this = v;
  Normalize();
}

void sXVector::SetCross(const sXVector& a, const sXVector& b)
{
  // Built aside because a or b may be this vector.
  sXVector r;
  r.x = Fixed(int64_t(a.y) * b.z - int64_t(a.z) * b.y);
  r.y = Fixed(int64_t(a.z) * b.x - int64_t(a.x) * b.z);
  r.z = Fixed(int64_t(a.x) * b.y - int64_t(a.y) * b.x);
  *this = r;
}

void sXVector::Rotate(const sXMatrix& m) { SetRotate(*this, m); }

void sXVector::SetRotate(const sXVector& src, const sXMatrix& m)
{
  // Copied first, since Rotate passes this vector as its own source and x is overwritten before y
  // and z are computed.
  const sXVector v = src;
  x = Fixed(int64_t(v.x) * m.m[0][0] + int64_t(v.y) * m.m[1][0] + int64_t(v.z) * m.m[2][0]);
  y = Fixed(int64_t(v.x) * m.m[0][1] + int64_t(v.y) * m.m[1][1] + int64_t(v.z) * m.m[2][1]);
  z = Fixed(int64_t(v.x) * m.m[0][2] + int64_t(v.y) * m.m[1][2] + int64_t(v.z) * m.m[2][2]);
}

void sXVector::RotateBack(const sXMatrix& m) { SetRotateBack(*this, m); }

// Multiplies by the transpose of m. That undoes SetRotate only when m is a pure rotation; a scale
// in m would be applied a second time.
void sXVector::SetRotateBack(const sXVector& src, const sXMatrix& m)
{
  const sXVector v = src;
  x = Fixed(int64_t(v.x) * m.m[0][0] + int64_t(v.y) * m.m[0][1] + int64_t(v.z) * m.m[0][2]);
  y = Fixed(int64_t(v.x) * m.m[1][0] + int64_t(v.y) * m.m[1][1] + int64_t(v.z) * m.m[1][2]);
  z = Fixed(int64_t(v.x) * m.m[2][0] + int64_t(v.y) * m.m[2][1] + int64_t(v.z) * m.m[2][2]);
}

void sXVector::Scale(int32_t factor)
{
  x = sXMul(x, factor);
  y = sXMul(y, factor);
  z = sXMul(z, factor);
}

// With `first` set, the old contents of min and max are not read, so they need no initial value.
void sXVector::UpdateBounds(sXVector& min, sXVector& max, bool first) const
{
  if (first) {
    min = *this;
    max = *this;
    return;
  }
  min.Set(x < min.x ? x : min.x, y < min.y ? y : min.y, z < min.z ? z : min.z);
  max.Set(x > max.x ? x : max.x, y > max.y ? y : max.y, z > max.z ? z : max.z);
}

int32_t sXVector::MaxAbs() const
{
  uint64_t ax = Magnitude(x), ay = Magnitude(y), az = Magnitude(z);
  uint64_t larger = ax > ay ? ax : ay;
  return Limited(larger > az ? larger : az);
}

// The sum is formed in 64 bits and clamped, so three large components give INT32_MAX and do not
// wrap.
int32_t sXVector::AbsSum() const { return Limited(Magnitude(x) + Magnitude(y) + Magnitude(z)); }

void sXVector::SetFromFloat(const sFVector& v)
{
  // Floor, not truncation: a tiny negative component becomes -1, a tiny positive one 0.
  Set(sFloorToInt(v.x * 65536.0f), sFloorToInt(v.y * 65536.0f), sFloorToInt(v.z * 65536.0f));
}

void sXVector::Print() const
{
  sDPrintF("%6.3f %6.3f %6.3f\n", float(x) / 65536.0f, float(y) / 65536.0f, float(z) / 65536.0f);
}

void sXMatrix::Identity()
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = i == k ? 0x10000 : 0;
}

// A row vector turned by this matrix turns by c about z, then b about x, then a about y. With a at
// 0x4000 and the others 0, the x axis goes to z. Nested products round at each step, so the rows
// are only nearly orthonormal.
void sXMatrix::SetRotation(Angle16 a, Angle16 b, Angle16 c)
{
  int32_t sa = sISin(a), ca = sICos(a);
  int32_t sb = sISin(b), cb = sICos(b);
  int32_t sc = sISin(c), cc = sICos(c);
  m[0][0] = sXMul(ca, cc) - sXMul(sXMul(sa, sb), sc);
  m[0][1] = -sXMul(cb, sc);
  m[0][2] = sXMul(sXMul(ca, sb), sc) + sXMul(sa, cc);
  m[1][0] = sXMul(ca, sc) + sXMul(sXMul(sa, sb), cc);
  m[1][1] = sXMul(cb, cc);
  m[1][2] = sXMul(sa, sc) - sXMul(sXMul(ca, sb), cc);
  m[2][0] = -sXMul(sa, cb);
  m[2][1] = sb;
  m[2][2] = sXMul(ca, cb);
}

void sXMatrix::SetFromMatrix33(const sMatrix33& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = sFloorToInt(other.m[i][k] * 65536.0f);
}

void sXMatrix::Mul(const sXMatrix& a, const sXMatrix& b)
{
  *this = Product3([&](int i, int j) { return a.m[i][j]; }, [&](int j, int k) { return b.m[j][k]; });
}

// For rotations this is a followed by the inverse of b; TransposedMul puts the inverse of a in
// front of b.
void sXMatrix::MulTransposed(const sXMatrix& a, const sXMatrix& b)
{
  *this = Product3([&](int i, int j) { return a.m[i][j]; }, [&](int j, int k) { return b.m[k][j]; });
}

void sXMatrix::TransposedMul(const sXMatrix& a, const sXMatrix& b)
{
  *this = Product3([&](int i, int j) { return a.m[j][i]; }, [&](int j, int k) { return b.m[j][k]; });
}

void sXMatrix::Transpose() { SetTranspose(*this); }

// Transpose passes this matrix as its own source, so the row helper has to accept the same object
// for both arguments.
void sXMatrix::SetTranspose(const sXMatrix& other)
{
  sSetTransposeRows(*this, other);
}

void sXMatrix::Add(const sXMatrix& other)
{
  // Added as unsigned so that an overflow wraps, where signed addition would be undefined; Sub
  // does the same.
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = int32_t(uint32_t(m[i][k]) + uint32_t(other.m[i][k]));
}

void sXMatrix::Sub(const sXMatrix& other)
{
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      m[i][k] = int32_t(uint32_t(m[i][k]) - uint32_t(other.m[i][k]));
}

void sXMatrix::Scale(int32_t factor)
{
  for (auto& row : m)
    for (int32_t& value : row)
      value = sXMul(value, factor);
}

// Sums the part along the axis, the cosine times the part across it and the sine times the
// cross-product matrix. The axis must have length 1.0, or the result also scales. The axis (0, 0,
// 0x10000) gives the same matrix as SetRotation with only c set.
void sXMatrix::SetAxisAngle(Angle16 angle, const sXVector& axis)
{
  const int32_t v[3] = {axis.x, axis.y, axis.z};
  const int32_t cross[3][3] = {{0, -axis.z, axis.y}, {axis.z, 0, -axis.x}, {-axis.y, axis.x, 0}};
  int32_t s = sISin(angle);
  int32_t c = sICos(angle);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) {
      int32_t outer = sXMul(v[i], v[k]);
      m[i][k] = outer + sXMul(c, (i == k ? 0x10000 : 0) - outer) + sXMul(s, cross[i][k]);
    }
}

void sXMatrix::SetDirection(const sXVector& direction)
{
  sSetDirectionRows(*this, direction, sXVector{0, 0x10000, 0});
}

void sXMatrix::Orthonormalize(int counter)
{
  sOrthonormalizeRows<sXVector>(*this, counter);
}
