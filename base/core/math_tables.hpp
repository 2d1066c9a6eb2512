#pragma once
// The math tables: five built once at start by sInitMathTables (before any
// table-driven function is called) and two that are part of the program.
// Every entry follows a fixed recipe, so the tables are the same bit for
// bit on every machine.

#include <cstdint>

// Quarter-wave sine in 16.16: entry k is about sin(k * 2pi / 16384) * 65536,
// k = 0 to 4096 (a quarter turn in steps of four Angle16 units).
extern int32_t sIntSineTable[4097];
// Float sine: entry i = sin(i * 2pi / 512), i = 0 to 640, so that the cosine
// of an index is the entry 128 further on.
extern float sFloatSineTable[641];
// Exponential decay: entry i is about 65536 * e^(-i/64) - 1, i = 0 to 512.
extern uint16_t sExpDecayTable[513];
// Inverse square root: entry k = floor(2^32 / sISqrt(1024 k)) - 1 for
// k = 1 to 256; entry 0 (no lookup reads it) holds the saturated 0xFFFFFFFF.
extern uint32_t sInvSqrtTable[257];
// Square root: entry k = sISqrt(1024 k), k = 0 to 256.
extern uint32_t sSqrtTable[257];

// log2(1 + i/32) as floats, i = 0 to 32.
extern const float sLog2Table[33];
// Arctangent over the 16.16 ratios 0 to 1 in steps of 1024: entry i =
// atan(i / 64) in units of four Angle16 steps (0 to 2048, i.e. 0 to 45
// degrees).
extern const uint16_t sAtanTable[65];

// Fills the five built tables. Runs once at start, before the start-up sets
// its rounding rule; calling it again rebuilds the same tables.
void sInitMathTables();
