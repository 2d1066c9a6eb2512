// Least form until the helpers land.
#include "base/core/random.hpp"

namespace {
uint32_t gState = 0x12345678u;
}

void sSetRandomSeed(uint32_t seed)
{
  gState = seed;
}

int sRandomBits()
{
  gState = gState * 214013u + 2531011u;
  return int(gState >> 16);
}

int sRandom(int n)
{
  return int((int64_t(sRandomBits()) * n) >> 16);
}

float sFRandom(float max)
{
  return float(sRandomBits()) * max / 65536.0f;
}
