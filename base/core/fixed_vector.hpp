#pragma once
// 16.16 fixed-point vectors and 3x3 matrices (0x10000 = 1.0), row-major and
// used with row vectors like the float types: v' = v * M, and in a * b the
// transform a applies first.
//
// Sums of products (dot products, matrix elements, cross products) add the
// full 64-bit products and shift the sum right by 16 once, so they round
// toward negative infinity once, not per product; a result beyond the 16.16
// range wraps modulo 2^32 as a single product does (sXMul).

#include "base/core/fixed_math.hpp"

#include <cstdint>

struct sFVector;
struct sMatrix33;
struct sXMatrix;

struct sXVector {
  int32_t x, y, z;

  void Set(int32_t nx, int32_t ny, int32_t nz)
  {
    x = nx;
    y = ny;
    z = nz;
  }
  // The length in 16.16 through the square-root table (the sum of squares
  // scaled by powers of four into the table's range, the shift undone
  // after the lookup); 0 when the sum of squares is below 4, INT32_MAX when
  // the length exceeds the 16.16 range.
  int32_t Length() const;
  // Scales to length 0x10000 through the inverse-square-root table; a sum
  // of squares below 4 gives (0x10000, 0, 0). The table keeps every result
  // just below 1.0: (0x10000, 0, 0) becomes (0xFFFF, 0, 0).
  void Normalize();
  void SetNormalized(const sXVector& v);
  // this = a x b (a and b may be this).
  void SetCross(const sXVector& a, const sXVector& b);
  // v = v * M and v = v * transpose(M) in place, and the same into this.
  void Rotate(const sXMatrix& m);
  void SetRotate(const sXVector& src, const sXMatrix& m);
  void RotateBack(const sXMatrix& m);
  void SetRotateBack(const sXVector& src, const sXMatrix& m);
  // Every component times a 16.16 factor.
  void Scale(int32_t factor);
  // Widens the box min..max to hold this point; `first` starts a new box
  // at the point.
  void UpdateBounds(sXVector& min, sXVector& max, bool first) const;
  // Largest absolute component and sum of the absolute components, limited
  // to INT32_MAX.
  int32_t MaxAbs() const;
  int32_t AbsSum() const;
  // Each component * 65536, rounded toward negative infinity.
  void SetFromFloat(const sFVector& v);
  // "%6.3f %6.3f %6.3f\n" of the values as floats through the debug print.
  void Print() const;
};

struct sXMatrix {
  int32_t m[3][3];

  void Identity();
  // The fixed form of sMatrix33::SetRotation from table sines and cosines;
  // each term multiplies its factors left to right.
  void SetRotation(Angle16 a, Angle16 b, Angle16 c);
  // Each element * 65536, rounded toward negative infinity.
  void SetFromMatrix33(const sMatrix33& other);
  // this = a * b; this = a * transpose(b) (element (i, k) is row i of a dot
  // row k of b); this = transpose(a) * b (column i of a dot column k of b).
  void Mul(const sXMatrix& a, const sXMatrix& b);
  void MulTransposed(const sXMatrix& a, const sXMatrix& b);
  void TransposedMul(const sXMatrix& a, const sXMatrix& b);
  void Transpose();
  void SetTranspose(const sXMatrix& other);
  void Add(const sXMatrix& other);
  void Sub(const sXMatrix& other);
  // Every element times a 16.16 factor.
  void Scale(int32_t factor);
  // Rotation about a normalised axis, as sMatrix33::SetAxisAngle, each
  // term a 16.16 product.
  void SetAxisAngle(Angle16 angle, const sXVector& axis);
  // Row 2 = the direction normalised, row 0 = (0, 0x10000, 0) x row 2
  // normalised, row 1 = row 2 x row 0 normalised.
  void SetDirection(const sXVector& direction);
  // The counter-driven step of sMatrix33::Orthonormalize.
  void Orthonormalize(int counter);
};
