#include "base/core/random.hpp"

namespace {

uint32_t globalState = sRANDOM_START_SEED;

int GlobalDraw()
{
  globalState = sRandomStep(globalState);
  return int(globalState >> 16);
}

// (draw * n) >> 16 in 64 bits: the same as 32 bits wherever 32 bits do not
// overflow, and defined for every n.
int Scale(int draw, int n)
{
  return int(int64_t(draw) * n >> 16);
}

// Float arithmetic, left to right: (draw * max) / 65536.
float ScaleFloat(int draw, float max)
{
  return float(draw) * max / 65536.0f;
}

}  // namespace

void sSetRandomSeed(uint32_t seed)
{
  globalState = seed;
}

int sRandomBits()
{
  return GlobalDraw();
}

int sRandom(int n)
{
  return Scale(GlobalDraw(), n);
}

float sFRandom(float max)
{
  return ScaleFloat(GlobalDraw(), max);
}

uint32_t sRandom32()
{
  uint32_t high = uint32_t(GlobalDraw());
  return high << 16 | uint32_t(GlobalDraw());
}

float sFRandomSpread(float centre, float spread)
{
  int sum = 0;
  for (int i = 0; i < 4; i++)
    sum += GlobalDraw();
  return centre - spread + spread / 2.0f * float(sum) / 65536.0f;
}

int sRandomGen::Bits()
{
  State = sRandomStep(State);
  return int(State >> 10 & 0xFFFF);
}

int sRandomGen::Int(int n)
{
  return Scale(Bits(), n);
}

float sRandomGen::Float(float max)
{
  return ScaleFloat(Bits(), max);
}

uint32_t sRandomGen::Bits32()
{
  uint32_t high = uint32_t(Bits());
  return high << 16 | uint32_t(Bits());
}
