#pragma once
// Least form of the global random generator until the helpers land: the
// step and the draws the game data needs. A step is
// state := state * 214013 + 2531011 (modulo 2^32).

#include <cstdint>

void sSetRandomSeed(uint32_t seed);
// One step; bits 16 to 31 of the new state (0 to 0xFFFF).
int sRandomBits();
// One step; (draw * n) >> 16, a value in [0, n).
int sRandom(int n);
// One step; draw * max / 65536, in [0, max).
float sFRandom(float max);
