#pragma once
// Float matrices, row-major (m[row][column]), used with row vectors:
// v' = v * M, and in a product a * b the transform a applies first. Rows 0
// to 2 are the images of the x, y and z axes; row 3 of an sFMatrix is the
// translation and column 3 is (0, 0, 0, 1) for a transform. Angles are
// radians. Every product may write into one of its operands.

#include "base/core/vector.hpp"

struct sFQuat;
struct sXMatrix;

struct sMatrix33 {
  float m[3][3];

  void Copy(const sMatrix33& other) { *this = other; }
  void Identity();
  // The rotation part of an sFMatrix.
  void SetFromMatrix(const sFMatrix& other);
  // Each 16.16 value / 65536.
  void SetFromXMatrix(const sXMatrix& other);

  // The rotation of the angles a, b, c (rows, with sa = sin a, cc = cos c..):
  //   ca cc - sa sb sc   -cb sc   ca sb sc + sa cc
  //   ca sc + sa sb cc    cb cc   sa sc - ca sb cc
  //   -sa cb              sb      ca cb
  void SetRotation(float a, float b, float c);
  // The angles back: a = atan2(-m20, m22), b = atan2(m21, sqrt(m20^2 +
  // m22^2)), c = atan2(-m01, m11); exact round trip for b within +-pi/2.
  void GetRotation(float& a, float& b, float& c) const;
  // The other angle convention:
  //   cb cc               cb sc               -sb
  //   sa sb cc - ca sc    sa sb sc + ca cc    sa cb
  //   ca sb cc + sa sc    ca sb sc - sa cc    ca cb
  void SetEuler(float a, float b, float c);
  // The rotation of a unit quaternion (v * M rotates v as q does).
  void SetFromQuat(const sFQuat& q);
  // Row 2 = the direction normalised, row 0 = (0, 1, 0) x row 2 normalised,
  // row 1 = row 2 x row 0 normalised. A direction along the up vector
  // leaves row 0 at the normalise fallback (1, 0, 0).
  void SetDirection(const sFVector& direction);
  // Rotation by an angle about an axis (normalised here; a zero axis gives
  // the identity): a a^T + cos (I - a a^T) + sin [a]x, with [a]x the
  // cross-product matrix (K v = a x v for a column v). With row vectors a
  // positive angle turns clockwise looking down the axis, the same sense as
  // SetRotation: about (0, 0, 1) it equals SetRotation(0, 0, angle).
  void SetAxisAngle(float angle, const sFVector& axis);

  // this = a * b: applies a, then b.
  void Mul(const sMatrix33& a, const sMatrix33& b);
  // this = a * transpose(b): element (i, k) is row i of a dot row k of b;
  // applies a, then undoes an orthonormal b.
  void MulTransposed(const sMatrix33& a, const sMatrix33& b);
  // this = transpose(a) * b: element (i, k) is column i of a dot column k
  // of b; undoes an orthonormal a, then applies b.
  void TransposedMul(const sMatrix33& a, const sMatrix33& b);
  void Transpose();
  void SetTranspose(const sMatrix33& other);
  void Add(const sMatrix33& other);
  void Sub(const sMatrix33& other);
  void Scale(float s);
  // One step against drift, by a caller's counter: counter & 15 of 0
  // normalises rows 0 and 1 and sets row 2 = row 0 x row 1; 5 normalises
  // rows 1 and 2 and sets row 0 = row 1 x row 2; 10 normalises rows 2 and
  // 0 and sets row 1 = row 2 x row 0; any other value does nothing.
  void Orthonormalize(int counter);

  // Nine words, row by row.
  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
  // Three rows of "%6.3f %6.3f %6.3f\n" through the debug print.
  void Print() const;
};

struct sFMatrix {
  float m[4][4];

  void Copy(const sFMatrix& other) { *this = other; }
  void Identity();
  // Rotation from an sMatrix33, translation 0.
  void SetRotation33(const sMatrix33& rotation);
  void Set(const sMatrix33& rotation, const sFVector& translation);
  // Splits into rotation and translation; either may be null.
  void Get(sMatrix33* rotation, sFVector* translation) const;
  // A copy of other with a new translation row.
  void CopyWithTranslation(const sFMatrix& other, const sFVector& translation);
  // The scale matrix with the diagonal a, b, c, 1, and a uniform scale.
  void SetScale(float a, float b, float c);
  void SetScale(float s);
  // As sMatrix33::SetRotation, GetRotation and SetEuler, translation 0.
  void SetRotation(float a, float b, float c);
  void GetRotation(float& a, float& b, float& c) const;
  void SetEuler(float a, float b, float c);
  void SetFromQuat(const sFQuat& q);
  // The basis of sMatrix33::SetDirection, translation 0.
  void SetLookAt(const sFVector& direction);

  // this = a * b with both taken as rotation plus translation: the
  // rotation parts multiply, the translation is a's translation moved by
  // b's transform, and column 3 is forced to (0, 0, 0, 1).
  void MulAffine(const sFMatrix& a, const sFMatrix& b);
  // The full 4x4 product this = a * b: applies a, then b. Each element sums
  // its four products from column 0 of a's row upward.
  void Mul(const sFMatrix& a, const sFMatrix& b);
  // The same product with four-wide instructions: each row of the result
  // is the sum of the rows of b scaled by the broadcast elements of that row
  // of a, in the same order, so it equals Mul bit for bit.
  void MulSSE(const sFMatrix& a, const sFMatrix& b);
  // Rotation = transpose of the 3x3 part of a three-row, four-column
  // matrix, translation 0.
  void SetRotationTransposed(const float rows[3][4]);
  // The full 4x4 transpose.
  void SetTranspose(const sFMatrix& other);
  // Inverse of a rigid transform: rotation transposed, translation =
  // -(t * transposed rotation).
  void InvertOrtho(const sFMatrix& other);

  // Sixteen words, row by row (64 bytes).
  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
  // Four rows of "%6.3f %6.3f %6.3f %6.3f\n" through the debug print.
  void Print() const;
};
