#pragma once
// Pixel operations on bitmaps: rectangle fills, copies and modulation,
// alpha and colour keys, halving and partial mip rebuilds, resampling,
// blur, an affine (texture-mapped) fill, colour adjustment and a 3x3
// convolution. They work on the top level of the 32-bit kinds and treat a
// pixel as four bytes; rectangles are clipped to the bitmaps. The
// operations of the object itself are declared in bitmap.hpp.

#include "base/gfx/bitmap.hpp"

#include <cstdint>

// Writes the value into every pixel of columns left to right - 1 and rows
// top to bottom - 1 of a 32-bit bitmap; nothing when left >= right or
// top >= bottom.
void sFillRect(sBitmap* bitmap, uint32_t value, int left, int top, int right, int bottom);
// The four one-pixel edges of that rectangle.
void sFillFrame(sBitmap* bitmap, uint32_t value, int left, int top, int right, int bottom);
// Every pixel's alpha byte becomes the value.
void sSetAlpha(sBitmap* bitmap, int alpha);
// Stretches the whole source onto the whole destination (both ARGB8888).
void sStretch(sBitmap* dest, const sBitmap* source);

// Blur modes: the low 4 bits choose the kernel, bits 4-5 the edges.
enum : int {
  BLUR_BOX = 0,        // weight 256 a tap, the outermost by the radius's fraction
  BLUR_GAUSS = 2,      // 256 x exp(-m^2 / (r^2 / 4)) at distance m
  BLUR_RAMP = 1,       // falling linearly from the middle
  BLUR_RAMP_LEFT = 3,  // the ramp, only the taps before the pixel
  BLUR_RAMP_RIGHT = 4, // the ramp, only the taps after it
  BLUR_EDGE_ZERO = 0x00,   // outside the picture is 0
  BLUR_EDGE_CLAMP = 0x10,  // outside repeats the edge pixel
  BLUR_EDGE_WRAP = 0x20,   // outside wraps around
};
// Blurs an ARGB8888 bitmap in place along x, y or both (x first). The
// radius is taken in 1/256 steps; a vertical pass needs height + radius
// below 1024 and the radius at most the height (assertions).
void sBlur(sBitmap* bitmap, float radius, int mode, bool horizontal, bool vertical);

// Fills an ARGB8888 bitmap from a source with power-of-two sizes: pixel
// (i, j), at u = i / width, v = j / height, reads the source at
// ((u a + v c + e) x source width, (u b + v d + f) x source height),
// wrapped, and takes its colour with alpha 255. mapping = {a, b, c, d, e, f}.
void sAffineFill(sBitmap* dest, const sBitmap* source, const float mapping[6]);

// A 3x3 convolution of a 32-bit bitmap with wrapped edges: the weights are
// scaled to scale / (sum of their magnitudes), or by scale as a 16.16
// factor when they sum to 0; (bias & 0xFFFFFF) << 8 is added before the
// shift by 16, and each channel is limited to 0..255.
void sConvolve3x3(sBitmap* bitmap, const int kernel[9], int bias, int scale);
