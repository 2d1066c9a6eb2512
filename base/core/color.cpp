/*
 * Works on packed colours one 8-bit channel at a time and converts them to and from floats. Most
 * packed operations pass a per-channel formula to PerChannel, which extracts, computes, limits and
 * reassembles; sFColor unpacks through Channel and packs through ToByte.
 */
#include "base/core/color.hpp"

#include <cmath>

namespace {

// The result is signed, so a difference such as 10 - 20 stays -10 until Limit makes it 0.
int64_t Channel(uint32_t colour, int shift)
{
  return (colour >> shift) & 0xFF;
}

uint32_t Limit(int64_t value, int64_t max)
{
  return uint32_t(value < 0 ? 0 : value > max ? max : value);
}

// Applies `op` to the four channels of a and b; each result is limited to
// 0..255. Channels are worked in 64 bits, so factors far outside their
// nominal range cannot overflow before the limit.
template <class Op>
uint32_t PerChannel(uint32_t a, uint32_t b, Op op)
{
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8)
    result |= Limit(op(Channel(a, shift), Channel(b, shift)), 255) << shift;
  return result;
}

// Rounds to nearest explicitly, whatever the rounding mode; NaN gives 0.
uint32_t ToByte(float value)
{
  float scaled = value * 255.0f;
  // Written as a negation so that NaN, which fails every ordered comparison, never reaches lround.
  if (!(scaled > 0.0f))
    return 0;
  if (scaled > 255.0f)
    return 255;
  // Halves round away from zero: 0.5 gives 127.5, then 128.
  return uint32_t(std::lround(scaled));
}

}  // namespace

uint32_t sColorMul(uint32_t a, uint32_t b)
{
  return PerChannel(a, b, [](int64_t x, int64_t y) { return x * y >> 8; });
}

uint32_t sColorMul2(uint32_t a, uint32_t b)
{
  // 128 is the neutral factor; 100 * 255 >> 7 gives 199.
  return PerChannel(a, b, [](int64_t x, int64_t y) { return x * y >> 7; });
}

uint32_t sColorAdd(uint32_t a, uint32_t b)
{
  return PerChannel(a, b, [](int64_t x, int64_t y) { return x + y; });
}

uint32_t sColorSub(uint32_t a, uint32_t b)
{
  return PerChannel(a, b, [](int64_t x, int64_t y) { return x - y; });
}

uint32_t sColorAverage(uint32_t a, uint32_t b)
{
  return PerChannel(a, b, [](int64_t x, int64_t y) { return (x + y + 1) >> 1; });
}

uint32_t sColorAverage3(uint32_t a, uint32_t b, uint32_t c)
{
  // No limit is needed: three channels of 255 give (1020 + 2) >> 2 = 255.
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8)
    result |= uint32_t((Channel(a, shift) + 2 * Channel(c, shift) + Channel(b, shift) + 2) >> 2) << shift;
  return result;
}

uint32_t sColorScale(uint32_t colour, int f)
{
  return PerChannel(colour, 0, [f](int64_t x, int64_t) { return x * f >> 8; });
}

uint32_t sColorBlend(uint32_t a, uint32_t b, int t)
{
  // Widening t before the subtraction keeps 256 - t from overflowing an int.
  return PerChannel(a, b, [t](int64_t x, int64_t y) { return (x * t + y * (256 - int64_t(t))) >> 8; });
}

uint32_t sColorClampRGB(uint32_t colour, int max)
{
  uint32_t result = colour & 0xFF000000u;
  // Stops below bit 24 to leave alpha alone; a negative max counts as 0.
  for (int shift = 0; shift < 24; shift += 8)
    result |= Limit(Channel(colour, shift), max < 0 ? 0 : max) << shift;
  return result;
}

void sFColor::SetARGB(uint32_t packed)
{
  const float scale = 1.0f / 255.0f;
  r = float(Channel(packed, 16)) * scale;
  g = float(Channel(packed, 8)) * scale;
  b = float(Channel(packed, 0)) * scale;
  a = float(Channel(packed, 24)) * scale;
}

uint32_t sFColor::GetARGB() const
{
  return ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}

float sFColor::GetGrey() const
{
  return (r + g + b) * 0.33333f;
}

void sFColor::Write(sWordWriter& out) const
{
  out.Float(r);
  out.Float(g);
  out.Float(b);
  out.Float(a);
}

void sFColor::Read(sWordReader& in)
{
  // Must keep the order of Write; the caller checks the reader for failure afterwards.
  r = in.Float();
  g = in.Float();
  b = in.Float();
  a = in.Float();
}
