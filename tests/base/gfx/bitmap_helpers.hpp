#pragma once
// Small helpers of the bitmap tests: owned bitmaps, pixel access and a
// deterministic test picture.

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct BitmapRelease {
  void operator()(sBitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<sBitmap, BitmapRelease>;

inline BitmapPtr MakeBitmap(sBitmapKind kind, int width, int height, int levels = 1, uint32_t compound = 0)
{
  BitmapPtr b(sNEW(sBitmap));
  b->compound = compound;
  b->Create(kind, width, height, levels);
  return b;
}

inline uint32_t* Argb(const BitmapPtr& b)
{
  return reinterpret_cast<uint32_t*>(b->pixels);
}

// An ARGB8888 picture of smooth gradients and a few hard edges.
inline BitmapPtr TestPicture(int width, int height, int levels = 1, bool alpha = true)
{
  BitmapPtr b = MakeBitmap(BK_ARGB8888, width, height, levels);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      uint32_t r = uint32_t(x * 255 / (width > 1 ? width - 1 : 1));
      uint32_t g = uint32_t(y * 255 / (height > 1 ? height - 1 : 1));
      uint32_t bl = uint32_t(((x / 3 + y / 5) % 2) * 160 + 40);
      uint32_t a = alpha ? uint32_t((x + y) * 255 / (width + height)) : 255;
      Argb(b)[y * width + x] = a << 24 | r << 16 | g << 8 | bl;
    }
  }
  if (levels > 1)
    b->BuildMips();
  return b;
}
