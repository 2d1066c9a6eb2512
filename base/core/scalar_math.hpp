#pragma once
// Free scalar functions on floats, at full precision.

// e^x, as 2 to the power x * log2(e) split into a whole and a fractional
// part.
float sFExp(float x);
// a^b as 2^(b * log2 a): a of 0 gives 0 for b > 0, a negative a gives NaN.
float sFPow(float a, float b);

float sFASin(float x);
float sFACos(float x);
float sFAbs(float x);
float sFSqrt(float x);
// 1 / sqrt(x).
float sFInvSqrt(float x);
// Sine and cosine of radians.
float sFSin(float x);
float sFCos(float x);
// atan2(y, 1) and atan2(y, x), in radians.
float sFATan(float y);
float sFATan2(float y, float x);
// Natural and base-10 logarithms.
float sFLog(float x);
float sFLog10(float x);
