#pragma once
// Packed 0xAARRGGBB colours (blue in bits 0-7, green 8-15, red 16-23, alpha
// 24-31), worked on channel by channel, and the float colour sFColor.

#include "base/core/word_cursor.hpp"

#include <cstdint>

// a * b >> 8 per channel (255 * 255 gives 254).
uint32_t sColorMul(uint32_t a, uint32_t b);
// a * b >> 7 per channel, limited to 255.
uint32_t sColorMul2(uint32_t a, uint32_t b);
// a + b per channel, limited to 255.
uint32_t sColorAdd(uint32_t a, uint32_t b);
// a - b per channel, below 0 becomes 0.
uint32_t sColorSub(uint32_t a, uint32_t b);
// (a + b + 1) >> 1 per channel.
uint32_t sColorAverage(uint32_t a, uint32_t b);
// (a + 2c + b + 2) >> 2 per channel: the third colour is the middle one and
// weighs double.
uint32_t sColorAverage3(uint32_t a, uint32_t b, uint32_t c);
// colour * f >> 8 per channel with f in 0..256, limited to 0..255.
uint32_t sColorScale(uint32_t colour, int f);
// (a * t + b * (256 - t)) >> 8 per channel with t in 0..256 weighting the
// first colour, limited to 0..255: t = 256 gives a, t = 0 gives b.
uint32_t sColorBlend(uint32_t a, uint32_t b, int t);
// Blue, green and red limited to max; alpha kept.
uint32_t sColorClampRGB(uint32_t colour, int max);

// Four floats, each nominally 0..1.
struct sFColor {
  float r, g, b, a;

  // Each channel = its byte / 255.
  void SetARGB(uint32_t packed);
  // Each channel rounded to nearest of value * 255, limited to 0..255.
  uint32_t GetARGB() const;
  // (r + g + b) * 0.33333.
  float GetGrey() const;
  // Four words in the order r, g, b, a.
  void Write(sWordWriter& out) const;
  void Read(sWordReader& in);
};
