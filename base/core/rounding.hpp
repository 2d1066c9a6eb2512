#pragma once
// Float-to-integer conversions. The arithmetic runs in the default
// round-to-nearest mode and nothing changes it; the game's own rule for a
// conversion after start-up is floor (rounding toward negative infinity), so
// every such conversion goes through sFloorToInt. The other two are for the
// places that ask to truncate or to round to the nearest integer.
//
// All three saturate: a value beyond the int range gives INT_MIN or INT_MAX,
// and NaN gives 0, where a bare cast would be undefined.

#include <climits>
#include <cmath>

// Rounds toward negative infinity: 1.5 -> 1, -1.5 -> -2, -0.0 -> 0.
inline int sFloorToInt(float value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483648.0f)
    return INT_MAX;
  if (value < -2147483648.0f)
    return INT_MIN;
  int whole = int(value);  // toward zero, exact in this range
  return float(whole) > value ? whole - 1 : whole;
}

// Rounds toward zero: 1.5 -> 1, -1.5 -> -1.
inline int sTruncToInt(float value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483648.0f)
    return INT_MAX;
  if (value < -2147483648.0f)
    return INT_MIN;
  return int(value);
}

// Rounds to the nearest integer, a tie upward: 0.5 -> 1, -0.5 -> 0,
// 2.5 -> 3. That is floor(value + 0.5) taken exactly (in double, where the
// sum of a float and 0.5 never rounds), so round(x + n) = round(x) + n for
// every whole n, which ties to even or away from zero would not keep.
inline int sRoundToInt(float value)
{
  if (!(value == value))
    return 0;
  double rounded = std::floor(double(value) + 0.5);
  if (rounded >= 2147483648.0)
    return INT_MAX;
  if (rounded < -2147483648.0)
    return INT_MIN;
  return int(rounded);
}

// The multiple of a positive step nearest to value, a tie upward:
// (13, 2) -> 14, (-3, 2) -> -2.
inline int sNearestMultiple(int value, int step)
{
  return int(std::floor(double(value) / double(step) + 0.5)) * step;
}
