#pragma once
// Float vectors. All math uses row vectors: v' = v * M, and in a product
// a * b the transform a applies first. A matrix's rows 0 to 2 are the images
// of the x, y and z axes, row 3 of an sFMatrix is the translation.

#include <cstdint>

class sWordReader;
class sWordWriter;
struct sMatrix33;
struct sFMatrix;

struct sFVector {
  float x, y, z;

  void Clear() { x = y = z = 0.0f; }
  void Set(const sFVector& v) { *this = v; }
  void Set(float nx, float ny, float nz)
  {
    x = nx;
    y = ny;
    z = nz;
  }
  void Add(const sFVector& v)
  {
    x += v.x;
    y += v.y;
    z += v.z;
  }
  void SetSum(const sFVector& a, const sFVector& b)
  {
    x = a.x + b.x;
    y = a.y + b.y;
    z = a.z + b.z;
  }
  void SetSub(const sFVector& a, const sFVector& b)
  {
    x = a.x - b.x;
    y = a.y - b.y;
    z = a.z - b.z;
  }
  void Scale(float s)
  {
    x *= s;
    y *= s;
    z *= s;
  }
  void AddScaled(const sFVector& v, float s)
  {
    x += v.x * s;
    y += v.y * s;
    z += v.z * s;
  }
  void Negate()
  {
    x = -x;
    y = -y;
    z = -z;
  }
  float Dot(const sFVector& v) const { return x * v.x + y * v.y + z * v.z; }

  float Length() const;
  // Largest absolute component; sum of the absolute components.
  float MaxAbs() const;
  float AbsSum() const;
  // Scales to length 1; a squared length of at most 1e-9 gives (1, 0, 0).
  void Normalize();
  // this = v normalised, with the same rule.
  void SetNormalized(const sFVector& v);
  // this = unit * dot(this, unit), and this -= that (unit must have length 1).
  void Project(const sFVector& unit);
  void RemoveProjection(const sFVector& unit);
  // this = a x b (a and b may be this).
  void SetCross(const sFVector& a, const sFVector& b);
  // Both this and other become this * (1 - t) + other * t.
  void Blend(sFVector& other, float t);
  // Widens the box min..max to hold this point.
  void UpdateBounds(sFVector& min, sFVector& max) const;

  // By an sMatrix33: v = v * M in place; this = src * M; v = v * transpose(M),
  // which undoes an orthonormal M.
  void Rotate(const sMatrix33& m);
  void SetRotate(const sFVector& src, const sMatrix33& m);
  void RotateBack(const sMatrix33& m);
  // By an sFMatrix in place: the rotation part only; the point transform
  // (rotation, then the translation row added); and both with the rotation
  // part transposed (RotateBack undoes the rotation of an orthonormal M; for
  // the whole rigid inverse see sFMatrix::InvertOrtho).
  void Rotate(const sFMatrix& m);
  void Transform(const sFMatrix& m);
  void RotateBack(const sFMatrix& m);
  void TransformBack(const sFMatrix& m);

  // Three words, floats as their bits.
  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
  // "%6.3f %6.3f %6.3f\n" through the debug print.
  void Print() const;
};

// A pair of floats, used as an (x, z) pair on the ground plane.
struct sFVector2 {
  float x, y;

  float Dot(const sFVector2& v) const { return x * v.x + y * v.y; }
  // On the ground plane: x' = x m00 + y m20, y' = x m02 + y m22.
  void Rotate(const sMatrix33& m);
  void Project(const sFVector2& unit);
  void RemoveProjection(const sFVector2& unit);
  void Blend(sFVector2& other, float t);
  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};

struct sFVector4 {
  float x, y, z, w;

  void Set(float nx, float ny, float nz, float nw)
  {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }
  // A direction (w = 0) and a point (w = 1).
  void SetVector(const sFVector& v) { Set(v.x, v.y, v.z, 0.0f); }
  void SetPoint(const sFVector& v) { Set(v.x, v.y, v.z, 1.0f); }

  float Length() const;
  // All four components; a squared length of at most 1e-9 gives (1, 0, 0, 0).
  void Normalize();
  // x, y, z from v normalised ((1, 0, 0) when tiny), w = 0.
  void SetNormalized(const sFVector& v);
  // x, y, z = src.xyz * the rotation part, w copied.
  void SetRotate(const sFVector4& src, const sFMatrix& m);
  // The point src.xyz * m with its translation, w = 1.
  void SetTransform(const sFVector4& src, const sFMatrix& m);
  // The full four-component product src * m.
  void SetTransform4(const sFVector4& src, const sFMatrix& m);
  // x, y, z = a.xyz x b.xyz, w = 0.
  void SetCross(const sFVector4& a, const sFVector4& b);
  // From a packed colour: the lowest byte to x, then y, z, and the highest
  // to w, each / 255.
  void SetColor(uint32_t color);
  // Each component * 255 truncated and limited to 0..255, packed as
  // w << 24 | x << 16 | y << 8 | z: not the inverse of SetColor (x and z
  // trade places).
  uint32_t GetColor() const;

  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
  // Only x, y and z; Read3 leaves w as it was.
  void Read3(sWordReader& in);
  void Write3(sWordWriter& out) const;
  // "%6.3f %6.3f %6.3f %6.3f\n" through the debug print.
  void Print() const;
};
