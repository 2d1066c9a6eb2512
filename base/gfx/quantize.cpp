/*
 * Maps ARGB8888 pictures onto palettes of 16 or 256 colours. sQuantize picks the algorithm from
 * the flags and hands it target and source. An algorithm that builds its palette first can then
 * call sMapToPalette, which asks an sPaletteLookup for the index of each pixel and packs the
 * result. sNearestPaletteEntry is the plain search such a lookup can fall back on.
 */
#include "base/gfx/quantize.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/error_diffusion.hpp"
#include "base/gfx/quantize_median.hpp"
#include "base/gfx/quantize_neural.hpp"
#include "base/gfx/quantize_tree.hpp"

#include <cstring>
#include <vector>

namespace {

int Clamp(int value, int low, int high)
{
  return value < low ? low : value > high ? high : value;
}

}  // namespace

// Alpha plays no part. Of equally near entries the lowest index wins, and a count of 0 gives index
// 0. The largest distance, 3 * 255 * 255 = 195075, fits an int easily.
int sNearestPaletteEntry(const uint32_t* palette, int count, uint32_t colour)
{
  int r = int(colour >> 16 & 0xFF), g = int(colour >> 8 & 0xFF), b = int(colour & 0xFF);
  int best = 0, bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < count; i++) {
    int dr = r - int(palette[i] >> 16 & 0xFF), dg = g - int(palette[i] >> 8 & 0xFF), db = b - int(palette[i] & 0xFF);
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// When dithering, the target's palette must be filled before the call, since the error is measured
// against the entry that was chosen.
void sMapToPalette(sBitmap* target, const sBitmap* source, sPaletteLookup& lookup, bool dither)
{
  sVERIFY(source->kind == BK_ARGB8888);
  sVERIFY(target->kind == BK_INDEX8 || target->kind == BK_INDEX4);
  sVERIFY(target->width == source->width && target->height == source->height);
  sVERIFY(source->mipLevels >= target->mipLevels);
  bool nibbles = target->kind == BK_INDEX4;
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel from = source->Level(l);
    sBitmapLevel to = target->Level(l);
    // INDEX4 pixels are combined into their bytes with |=, so the level has to start out zero.
    std::memset(to.pixels, 0, size_t(to.bytes));
    // Each level gets fresh error rows, so no error leaks from one level into the next.
    sDiffusionRows errors(from.width);
    for (int y = 0; y < from.height; y++) {
      const uint32_t* line = reinterpret_cast<const uint32_t*>(from.pixels + size_t(y) * size_t(from.lineBytes));
      uint8_t* out = to.pixels + size_t(y) * size_t(to.lineBytes);
      for (int x = 0; x < from.width; x++) {
        uint32_t colour = line[x];
        int index;
        if (!dither) {
          index = lookup.Find(colour);
        } else {
          int* e = errors.Carried(x);
          int acc[3];
          for (int c = 0; c < 3; c++) {
            int channel = int(colour >> (16 - 8 * c) & 0xFF);
            // Works in 16.16 fixed point: channel 100 with half a step carried is 6586368 and
            // looks up as 100. If the palette offers 96, an error of 4.5 steps is spread. Clamping
            // keeps piled-up error from leaving the range 0 to 255.
            acc[c] = Clamp(e[c] + channel * 65536, 0, 0xFF0000);
            e[c] = 0;
          }
          uint32_t wanted = (colour & 0xFF000000u) | uint32_t(acc[0] >> 16) << 16 | uint32_t(acc[1] >> 16) << 8 |
                            uint32_t(acc[2] >> 16);
          index = lookup.Find(wanted);
          uint32_t got = target->palette[index];
          for (int c = 0; c < 3; c++) {
            int r = acc[c] - int(got >> (16 - 8 * c) & 0xFF) * 65536;
            errors.Spread(x, c, r);
          }
        }
        if (nibbles)
          out[x / 2] |= uint8_t((index & 0x0F) << (4 * (x & 1)));
        else
          out[x] = uint8_t(index);
      }
      errors.NextRow();
    }
  }
}

void sQuantize(sBitmap* target, const sBitmap* source, uint32_t flags)
{
  int colours = target->kind == BK_INDEX4 ? 16 : 256;
  // Only the value 2 turns dithering on, while the hextree cases warn about either bit.
  bool dither = (flags & kQuantizeDitherMask) == 2;
  switch (flags & kQuantizeMask) {
  case kQuantizeMedianCut:
    sQuantizeMedianCut(target, source, colours, dither);
    break;
  case kQuantizeOctree:
    sQuantizeOctree(target, source, colours, dither);
    break;
  case kQuantizeHextree:
    if (flags & kQuantizeDitherMask)
      sDPrintF("WARNING: Dithering is not supported by hextree-quantization!\n");
    sQuantizeHextree(target, source, colours);
    break;
  case kQuantizeNeural:
    if (colours == 16) {
      sDPrintF("WARNING: 16 colors are not supported by neural-quantization! Using median-cut instead.\n");
      sQuantizeMedianCut(target, source, colours, dither);
    } else {
      sQuantizeNeural(target, source, 1);
    }
    break;
  case kQuantizeLuminanceHextree: {
    // Black pixels whose alpha is the grey level, through the hextree.
    sBitmap* grey = sNEW(sBitmap);
    sVERIFY(grey);
    // The source is const, so the grey levels are written into a copy, which is released after
    // use.
    grey->Copy(source);
    auto* p = reinterpret_cast<uint32_t*>(grey->pixels);
    for (int i = 0; i < grey->totalBytes / 4; i++)
      p[i] = ((p[i] >> 16 & 0xFF) + (p[i] >> 8 & 0xFF) + (p[i] & 0xFF)) / 3 << 24;
    if (flags & kQuantizeDitherMask)
      sDPrintF("WARNING: Dithering is not supported by hextree-quantization!\n");
    sQuantizeHextree(target, grey, colours);
    grey->Release();
    break;
  }
  default:
    break;
  }
}
