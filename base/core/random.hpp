#pragma once
// The global pseudo-random generator whose exact sequence races and effects
// draw from, and the per-object generator sRandomGen. A step is
// state := state * 214013 + 2531011 (modulo 2^32).

#include <cstdint>

// The state word at program start.
constexpr uint32_t sRANDOM_START_SEED = 0x12345678u;

// One step of the generator's state.
constexpr uint32_t sRandomStep(uint32_t state)
{
  return state * 214013u + 2531011u;
}

// Global generator (main thread only); its draw is bits 16 to 31 of the new
// state.
void sSetRandomSeed(uint32_t seed);
// One step; the draw (0 to 0xFFFF).
int sRandomBits();
// One step; (draw * n) >> 16, a value in [0, n) for n > 0. A negative n
// gives a value in [n, 0] (the shift rounds down).
int sRandom(int n);
// One step; draw * max / 65536, in [0, max).
float sFRandom(float max);
// Two steps; the first draw in the high half, the second in the low half.
uint32_t sRandom32();
// Four steps; centre - spread + (spread / 2) * (d1 + d2 + d3 + d4) / 65536:
// a value in [centre - spread, centre + spread) that clusters round the
// centre.
float sFRandomSpread(float centre, float spread);

// A generator of its own with the same step, whose draw is bits 10 to 25 of
// the new state. It has no default seed: the owner sets State.
struct sRandomGen {
  uint32_t State;

  // One step; the draw (0 to 0xFFFF).
  int Bits();
  // One step; (draw * n) >> 16.
  int Int(int n);
  // One step; draw * max / 65536.
  float Float(float max);
  // Two steps; the first draw in the high half.
  uint32_t Bits32();
};
