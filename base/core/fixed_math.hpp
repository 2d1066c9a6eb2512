#pragma once
// The table-driven math: the 16-bit angle, 16.16 fixed-point products and
// the fast sine, root, exponential, logarithm and arctangent forms over the
// tables of math_tables.hpp (sInitMathTables must have run).

#include <cstdint>

// An angle in 16 bits: 0x10000 is one full turn, 0x4000 a quarter turn.
// Only the low 16 bits of an argument count; results that are signed
// (sIAtan, sIAtan2) come as plain ints.
using Angle16 = int;

// 16.16 fixed point: 0x10000 is 1.0. A product is the full 64-bit product
// shifted right by 16 (so it rounds toward negative infinity), kept in 32
// bits: a result beyond the 16.16 range wraps modulo 2^32.
inline int32_t sXMul(int32_t a, int32_t b)
{
  return int32_t(uint32_t(uint64_t((int64_t(a) * b) >> 16)));
}

// 16.16 sine and cosine of an angle from the quarter-wave table.
int32_t sISin(Angle16 angle);
inline int32_t sICos(Angle16 angle) { return sISin(angle + 0x4000); }

// Float sine and cosine of an angle from the float table, interpolated
// linearly over the 128 angle steps between two entries.
float sFSinA(Angle16 angle);
float sFCosA(Angle16 angle);

// Sine and cosine of three angles in radians, each turned into an angle by
// the floor of angle * 10430, as out = { sin a, cos a, sin b, cos b, sin c,
// cos c }.
void sFSinCos3(float a, float b, float c, float out[6]);

// floor(sqrt(a) * 256).
uint32_t sISqrt(uint32_t a);

// 16.16 value of e^(-x / 65536): 0x10000 for x below 1, 0 above 0x7FFFF.
int32_t sIExpNeg(int32_t x);

// log2 of a float from its bits: the exponent plus the table interpolated
// over the top five mantissa bits.
float sFLog2(float value);

// About 2^24 / sqrt(x) from the inverse-square-root table; x must lie in
// 1024 to 0x3FFFF (a fatal assertion otherwise).
uint32_t sIInvSqrtLookup(uint32_t x);
// About sqrt(x) * 256 from the square-root table; x must lie in 0xC000 to
// 0x3FFFF (a fatal assertion otherwise).
uint32_t sISqrtLookup(uint32_t x);

// Angle of the arctangent of a 16.16 ratio.
Angle16 sIAtan(int32_t ratio);
// Angle of the vector (x, y), by octant from sIAtan; neither argument may be
// -0x80000000 (a fatal assertion).
Angle16 sIAtan2(int32_t y, int32_t x);
