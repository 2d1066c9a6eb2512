#pragma once
// Colour quantisers: an ARGB8888 picture into INDEX8 (256 colours) or
// INDEX4 (16 colours) of the same size and levels. Each fills the target's
// palette (the entries it does not use 0) and the indices of every level,
// INDEX4 two to a byte with the left pixel in the low nibble. This unit
// holds what they share: writing indices level by level, with or without
// error diffusion, and the choice by the conversion flags.

#include "base/gfx/bitmap.hpp"

#include <cstdint>

// Conversion flags: bits 0-1 dithering (2 asks for Floyd-Steinberg), bits
// 4-6 the quantiser.
constexpr uint32_t kQuantizeDitherMask = 0x03;
constexpr uint32_t kQuantizeMask = 0x70;
constexpr uint32_t kQuantizeMedianCut = 0x10;
constexpr uint32_t kQuantizeOctree = 0x20;
constexpr uint32_t kQuantizeHextree = 0x30;
constexpr uint32_t kQuantizeNeural = 0x40;
constexpr uint32_t kQuantizeLuminanceHextree = 0x60;

// Quantises `source` into the paletted `target` by the flags; 0x00, 0x50
// and 0x70 leave the target untouched.
void sQuantize(sBitmap* target, const sBitmap* source, uint32_t flags);

// The palette index of a colour for the mapping below.
class sPaletteLookup {
public:
  virtual ~sPaletteLookup() = default;
  virtual int Find(uint32_t colour) = 0;
};

// Writes the index of every pixel of every level of `source` into
// `target`. With `dither` the error to the chosen palette colour is spread
// over the neighbours (7/16 right, 3/16 lower left, 5/16 below, the rest
// lower right), in accumulators of channel x 65536 limited to 0..0xFF0000;
// alpha is passed through undithered.
void sMapToPalette(sBitmap* target, const sBitmap* source, sPaletteLookup& lookup, bool dither);

// The nearest of the first `count` palette entries by squared distance of
// red, green and blue.
int sNearestPaletteEntry(const uint32_t* palette, int count, uint32_t colour);
