#include "base/core/fixed_math.hpp"

#include "base/core/debug.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/rounding.hpp"

#include <cstring>

namespace {

// Linear interpolation between entries x / 1024 and x / 1024 + 1 with the
// weight (x & 1023) / 1024, rounded down.
template <class T>
uint32_t Interpolate(const T* table, uint32_t x)
{
  uint32_t i = x >> 10;
  uint32_t f = x & 1023;
  return uint32_t((uint64_t(table[i]) * (1024 - f) + uint64_t(table[i + 1]) * f) >> 10);
}

// Float table lookup of a masked angle with the weight (angle & 127) / 128;
// `offset` 128 gives the cosine.
float FloatSine(uint32_t angle, int offset)
{
  int i = int(angle >> 7) + offset;
  float weight = float(angle & 127) * (1.0f / 128.0f);
  return sFloatSineTable[i] + (sFloatSineTable[i + 1] - sFloatSineTable[i]) * weight;
}

// The arctangent table interpolated for ratios 0 to 0x10000.
int AtanOfSmallRatio(uint32_t ratio)
{
  if (ratio >= 0x10000)
    return sAtanTable[64];
  return int(Interpolate(sAtanTable, ratio));
}

uint32_t Magnitude(int32_t value) { return value < 0 ? 0u - uint32_t(value) : uint32_t(value); }

}  // namespace

int32_t sISin(Angle16 angle)
{
  int k = (angle & 0xFFFF) >> 2;
  if (k < 4096)
    return sIntSineTable[k];
  if (k < 8192)
    return sIntSineTable[8192 - k];
  if (k < 12288)
    return -sIntSineTable[k - 8192];
  return -sIntSineTable[16384 - k];
}

// Only the low 16 bits of the angle count; the cosine reads 128 entries
// further on in the 641-entry table, which covers the masked angle plus a
// quarter turn.
float sFSinA(Angle16 angle) { return FloatSine(uint32_t(angle) & 0xFFFF, 0); }
float sFCosA(Angle16 angle) { return FloatSine(uint32_t(angle) & 0xFFFF, 128); }

void sFSinCos3(float a, float b, float c, float out[6])
{
  const float angles[3] = {a, b, c};
  for (int n = 0; n < 3; n++) {
    uint32_t angle = uint32_t(sFloorToInt(angles[n] * 10430.0f)) & 0xFFFF;
    out[2 * n] = FloatSine(angle, 0);
    out[2 * n + 1] = FloatSine(angle, 128);
  }
}

// Two bits at a time over a << 16: 24 rounds give 16 whole and 8 fraction
// bits of the root.
uint32_t sISqrt(uint32_t a)
{
  uint64_t rest = uint64_t(a) << 16;
  uint64_t remainder = 0;
  uint64_t root = 0;
  for (int round = 0; round < 24; round++) {
    remainder = (remainder << 2) | (rest >> 46);
    rest = (rest << 2) & 0xFFFFFFFFFFFFull;
    root <<= 1;
    uint64_t trial = (root << 1) | 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  return uint32_t(root);
}

int32_t sIExpNeg(int32_t x)
{
  if (x < 1)
    return 0x10000;
  if (x > 0x7FFFF)
    return 0;
  return int32_t(Interpolate(sExpDecayTable, uint32_t(x)));
}

float sFLog2(float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int exponent = int((bits >> 23) & 0xFF) - 127;
  int i = int((bits >> 18) & 31);
  float weight = float(bits & 0x3FFFF) * (1.0f / 262144.0f);
  return float(exponent) + sLog2Table[i] + (sLog2Table[i + 1] - sLog2Table[i]) * weight;
}

// The lower bound is 1024, not 256: below it x / 1024 is 0 and would read
// entry 0, which the table recipe leaves without a value (a division by
// sISqrt(0)).
uint32_t sIInvSqrtLookup(uint32_t x)
{
  sVERIFY(x >= 1024 && x <= 0x3FFFF);
  return Interpolate(sInvSqrtTable, x);
}

uint32_t sISqrtLookup(uint32_t x)
{
  sVERIFY(x >= 0xC000 && x <= 0x3FFFF);
  return Interpolate(sSqrtTable, x);
}

// Above 1.0 the ratio is reflected: atan(r) = 90 degrees - atan(1 / r),
// with 90 degrees taken as 4095 table units.
Angle16 sIAtan(int32_t ratio)
{
  uint32_t magnitude = Magnitude(ratio);
  int angle;
  if (magnitude <= 0x10000)
    angle = AtanOfSmallRatio(magnitude);
  else
    angle = 4095 - AtanOfSmallRatio(uint32_t((uint64_t(1) << 32) / magnitude));
  angle *= 4;
  return ratio < 0 ? -angle : angle;
}

// The ratio of the smaller to the larger magnitude (at most 1.0) gives the
// angle within an octant; the octant offsets are 0x4000 - 2 for the steep
// half of a quadrant and 0x8000 - 2 for the left half-plane, then the sign
// of y gives the sign of the result.
Angle16 sIAtan2(int32_t y, int32_t x)
{
  sVERIFY(y != INT32_MIN && x != INT32_MIN);
  if (y == 0)
    return x < 0 ? -0x8000 : 0;
  if (x == 0)
    return y > 0 ? 0x4000 : -0x4000;
  uint32_t ay = Magnitude(y);
  uint32_t ax = Magnitude(x);
  int angle;
  if (ay <= ax)
    angle = sIAtan(int32_t((uint64_t(ay) << 16) / ax));
  else
    angle = 16382 - sIAtan(int32_t((uint64_t(ax) << 16) / ay));
  if (x < 0)
    angle = 32766 - angle;
  return y < 0 ? -angle : angle;
}
