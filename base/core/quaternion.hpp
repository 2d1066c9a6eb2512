#pragma once
// Quaternions x, y, z, w with w the scalar part; the identity is
// (0, 0, 0, 1). A quaternion rotates a row vector the way the matrix of
// sMatrix33::SetFromQuat does.

#include <cstdint>

class sWordReader;
class sWordWriter;
struct sFMatrix;
struct sFVector;

struct sFQuat {
  float x, y, z, w;

  void Set(float nx, float ny, float nz, float nw)
  {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
  }
  void Identity() { Set(0.0f, 0.0f, 0.0f, 1.0f); }
  float Dot(const sFQuat& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }

  // Hamilton product in place: this = this * other, which rotates by other
  // first and then by this (the matrix of the result is M(other) * M(this)).
  void Mul(const sFQuat& other);
  // (axis / |axis| * sin(angle / 2), cos(angle / 2)); an axis with a squared
  // length of at most 1e-9 gives the identity.
  void SetAxisAngle(float angle, const sFVector& axis);
  // Rotation about z by c, times the one about y by b, times the one about x
  // by a.
  void SetEuler(float a, float b, float c);
  // From the rotation part of a matrix.
  void SetFromMatrix(const sFMatrix& m);
  // Divides by the length; a zero quaternion stays unchanged.
  void Normalize();
  // Spherical blend along the shorter arc (to is negated when the dot
  // product is negative), linear when the two are within 0.001 of each
  // other in cosine; normalised.
  void Slerp(const sFQuat& from, const sFQuat& to, float t);
  // (1 - t) from + t to, normalised; no sign flip.
  void Lerp(const sFQuat& from, const sFQuat& to, float t);

  // The packed form: four signed 16-bit values with 16384 = 1.0. Packing
  // truncates toward zero and limits each value to the 16-bit range.
  void SetPacked(const int16_t packed[4]);
  void GetPacked(int16_t packed[4]) const;
  // One packed quaternion (eight bytes) at a cursor.
  void ReadPacked(sWordReader& in);
  void WritePacked(sWordWriter& out) const;

  // Four words.
  void Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};
