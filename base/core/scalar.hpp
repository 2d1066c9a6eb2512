#pragma once
// Integer and float minimum, maximum, sign, absolute value, clamping and
// power-of-two helpers.

#include <cstdint>

constexpr int sMin(int a, int b) { return a < b ? a : b; }
constexpr int sMax(int a, int b) { return a > b ? a : b; }
constexpr float sFMin(float a, float b) { return a < b ? a : b; }
constexpr float sFMax(float a, float b) { return a > b ? a : b; }

// -1, 0 or 1.
constexpr int sSign(int value) { return (value > 0) - (value < 0); }

// The most negative int stays itself (it has no positive counterpart).
constexpr int sAbs(int value)
{
  return value < 0 ? int(0u - uint32_t(value)) : value;
}

// Note the order: the upper limit comes before the lower one. With min
// above max, values below min give min and values above max give max.
constexpr int sClamp(int value, int max, int min)
{
  return value < min ? min : value > max ? max : value;
}

// Rounds up to a multiple of the power of two `a` (wraps at 2^32).
constexpr int sAlign(int value, int a)
{
  return int((uint32_t(value) + uint32_t(a) - 1u) & (0u - uint32_t(a)));
}

// The largest result of sNextPow2: doubling stops there instead of
// overflowing.
constexpr int sPOW2_LIMIT = 1 << 30;

// `start` doubled until it is at least `value`. A start below 1 counts as 1,
// and the result is never above sPOW2_LIMIT, so the doubling always ends.
int sNextPow2(int value, int start);

// The number of doublings from 1 until reaching at least `value`: 0 for
// values up to 1, 31 for values above 2^30.
int sLog2Ceil(int value);
