#include "base/core/math_tables.hpp"

#include "base/core/fixed_math.hpp"

#include <cmath>
#include <numbers>

int32_t sIntSineTable[4097];
float sFloatSineTable[641];
uint16_t sExpDecayTable[513];
uint32_t sInvSqrtTable[257];
uint32_t sSqrtTable[257];

const float sLog2Table[33] = {
    0.0f,         0.0443941206f, 0.0874628425f, 0.129283011f, 0.169925004f, 0.209453359f, 0.247927517f,
    0.285402209f, 0.321928084f,  0.357551992f,  0.392317414f, 0.426264763f, 0.459431618f, 0.491853088f,
    0.523561954f, 0.554588854f,  0.584962487f,  0.614709854f, 0.643856168f, 0.67242533f,  0.700439692f,
    0.727920473f, 0.754887521f,  0.781359732f,  0.807354927f, 0.832890034f, 0.857980967f, 0.882643044f,
    0.906890571f, 0.930737317f,  0.954196334f,  0.977279902f, 1.0f,
};

const uint16_t sAtanTable[65] = {
    0,    41,   81,   122,  163,  203,  244,  284,  324,  364,  404,  444,  483,  523,  562,  600,  639,
    677,  715,  753,  790,  827,  863,  900,  936,  971,  1006, 1041, 1075, 1109, 1143, 1176, 1209, 1241,
    1273, 1305, 1336, 1367, 1397, 1427, 1457, 1486, 1514, 1543, 1571, 1598, 1625, 1652, 1678, 1704, 1729,
    1754, 1779, 1804, 1828, 1851, 1874, 1897, 1920, 1942, 1964, 1985, 2007, 2027, 2048,
};

namespace {

// The quarter wave by a rotation recurrence in 2^-32 units: a is the sine
// and b the cosine of the current step (b starts at 1.0 as 0x80000000 in
// 2^-31 units), 1647100 is 2pi/16384 in 2^-32 units. Every product is the
// full 64-bit product; the sums wrap as unsigned 32-bit words.
void BuildIntSine()
{
  uint32_t a = 0;
  uint32_t b = 0x80000000u;
  sIntSineTable[0] = 0;
  for (int k = 1; k < 4096; k++) {
    a += uint32_t((uint64_t(b) * 1647100u) >> 32);
    sIntSineTable[k] = int32_t(a >> 15);
    b -= uint32_t((uint64_t(a) * 1647100u) >> 32);
  }
  sIntSineTable[4096] = 0x10000;
}

// The float sine is computed in extended precision and then rounded to
// float once.
void BuildFloatSine()
{
  constexpr long double step = 2.0L * std::numbers::pi_v<long double> / 512.0L;
  for (int i = 0; i < 641; i++)
    sFloatSineTable[i] = float(std::sin((long double)i * step));
}

// 1.0 is 0x40000000 in the high word of a 32.32 value; between two entries
// the value is multiplied 1024 times by (1 - 2^-16), each time dropping the
// fraction below the lowest bit.
void BuildExpDecay()
{
  uint64_t value = uint64_t(0x40000000) << 32;
  for (int i = 0; i < 513; i++) {
    sExpDecayTable[i] = uint16_t(uint32_t(value >> 32) / 0x4000 - 1);
    for (int step = 0; step < 1024; step++)
      value -= value >> 16;
  }
}

void BuildRoots()
{
  sInvSqrtTable[0] = 0xFFFFFFFFu;
  for (int k = 0; k <= 256; k++) {
    uint32_t root = sISqrt(uint32_t(1024 * k));
    sSqrtTable[k] = root;
    if (k > 0)
      sInvSqrtTable[k] = uint32_t((uint64_t(1) << 32) / root - 1);
  }
}

}  // namespace

void sInitMathTables()
{
  BuildIntSine();
  BuildFloatSine();
  BuildExpDecay();
  BuildRoots();
}
