#include "base/core/scalar_math.hpp"

#include <cmath>

namespace {

// 2^t: the whole part goes to the exponent, the fraction (0 to 1) through
// exp2. Beyond +-300 the result is infinity or 0 either way.
float Exp2Split(float t)
{
  if (!(t == t))
    return t;
  if (t > 300.0f)
    t = 300.0f;
  if (t < -300.0f)
    t = -300.0f;
  float whole = std::floor(t);
  return std::ldexp(std::exp2(t - whole), int(whole));
}

}  // namespace

float sFExp(float x) { return Exp2Split(x * 1.44269504f); }
float sFPow(float a, float b) { return Exp2Split(b * std::log2(a)); }
float sFASin(float x) { return std::asin(x); }
float sFACos(float x) { return std::acos(x); }
float sFAbs(float x) { return std::fabs(x); }
float sFSqrt(float x) { return std::sqrt(x); }
float sFInvSqrt(float x) { return 1.0f / std::sqrt(x); }
float sFSin(float x) { return std::sin(x); }
float sFCos(float x) { return std::cos(x); }
float sFATan(float y) { return std::atan2(y, 1.0f); }
float sFATan2(float y, float x) { return std::atan2(y, x); }
float sFLog(float x) { return std::log(x); }
float sFLog10(float x) { return std::log10(x); }
