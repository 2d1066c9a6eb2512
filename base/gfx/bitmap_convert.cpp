// The kind conversions of sBitmap. Every change of kind goes through
// ARGB8888: a source is expanded into an ARGB8888 bitmap (top level only),
// the mip chain is rebuilt there, and the result is compressed into the
// target kind, every level.
#include "base/core/debug.hpp"
#include "base/core/depack.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/bitmap_ops.hpp"
#include "base/gfx/error_diffusion.hpp"
#include "base/gfx/quantize.hpp"
#include "base/gfx/quantize_tree.hpp"
#include "base/gfx/s3tc.hpp"

#include <cstring>
#include <vector>

namespace {

// n-bit field v widened to 8 bits with its top bits repeated below.
inline uint32_t Widen5(uint32_t v)
{
  // The repeated top bits make the ends of the range exact: 31 gives 248 | 7 = 255 and 0 stays 0,
  // where a bare shift would stop at 248. 16 gives 128 | 4 = 132.
  return v << 3 | v >> 2;
}
inline uint32_t Widen6(uint32_t v)
{
  // 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
  return v << 2 | v >> 4;
}
inline uint32_t Widen4(uint32_t v)
{
  // Multiplying by 17 writes the nibble into both halves of the byte, so 8 becomes 0x88 and 15
  // becomes 255.
  return v * 0x11;
}

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
  // Nothing is masked here, so each argument must already be within 0-255; a larger one would run
  // into the channel above it.
  return a << 24 | r << 16 | g << 8 | b;
}

inline uint32_t Word16(const uint8_t* p, int x)
{
  // Putting the word together from bytes fixes the low-byte-first order and sets no alignment
  // requirement on the line.
  return uint32_t(p[2 * x] | p[2 * x + 1] << 8);
}

// Expansion of one pixel of a line, by kind.
using ExpandPixel = uint32_t (*)(const uint8_t* line, int x, const uint32_t* palette);

uint32_t FromRgb565(const uint8_t* p, int x, const uint32_t*)
{
  uint32_t v = Word16(p, x);
  // The top field needs no mask because Word16 returns at most 16 bits.
  return Argb(255, Widen5(v >> 11), Widen6(v >> 5 & 63), Widen5(v & 31));
}
uint32_t FromArgb1555(const uint8_t* p, int x, const uint32_t*)
{
  uint32_t v = Word16(p, x);
  return Argb(v & 0x8000 ? 255 : 0, Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31));
}
uint32_t FromArgb4444(const uint8_t* p, int x, const uint32_t*)
{
  uint32_t v = Word16(p, x);
  return Argb(Widen4(v >> 12), Widen4(v >> 8 & 15), Widen4(v >> 4 & 15), Widen4(v & 15));
}
uint32_t FromRgb888(const uint8_t* p, int x, const uint32_t*)
{
  return Argb(255, p[3 * x], p[3 * x + 1], p[3 * x + 2]);
}
uint32_t FromArgb8888(const uint8_t* p, int x, const uint32_t*)
{
  uint32_t v;
  // Copied as a whole word, so the line needs no particular alignment; the colour comes out as
  // 0xAARRGGBB on a little-endian machine.
  std::memcpy(&v, p + 4 * x, 4);
  return v;
}
uint32_t FromIndex8(const uint8_t* p, int x, const uint32_t* palette)
{
  return palette[p[x]];
}
uint32_t FromA8(const uint8_t* p, int x, const uint32_t*)
{
  return Argb(p[x], 255, 255, 255);
}
uint32_t FromI8(const uint8_t* p, int x, const uint32_t*)
{
  return Argb(255, p[x], p[x], p[x]);
}
uint32_t FromI16(const uint8_t* p, int x, const uint32_t*)
{
  // The high byte alone decides the grey; the low byte is dropped, so 0x89FF and 0x8900 expand
  // alike.
  uint32_t v = p[2 * x + 1];
  return Argb(255, v, v, v);
}
uint32_t FromAbgr8888(const uint8_t* p, int x, const uint32_t*)
{
  return Argb(p[4 * x + 3], p[4 * x], p[4 * x + 1], p[4 * x + 2]);
}
uint32_t FromAbgr1555(const uint8_t* p, int x, const uint32_t*)
{
  uint32_t v = Word16(p, x);
  return Argb(v & 0x8000 ? 255 : 0, Widen5(v & 31), Widen5(v >> 5 & 31), Widen5(v >> 10 & 31));
}
uint32_t FromIndex4(const uint8_t* p, int x, const uint32_t* palette)
{
  // The shift is 0 for even x and 4 for odd x. Pixel 5 is in byte 2, shifted by 4, which is the
  // high nibble.
  return palette[p[x / 2] >> (4 * (x & 1)) & 15];
}

// By kind; null where the kind is expanded by a routine of its own.
constexpr ExpandPixel kExpand[BK_KIND_COUNT] = {
    nullptr,      FromRgb565, FromArgb1555, FromArgb4444, FromRgb888,   FromArgb8888,
    FromIndex8,   FromA8,     FromI8,       FromI16,      FromAbgr8888, FromAbgr1555,
    nullptr,      nullptr,    nullptr,      FromIndex4,   nullptr,      nullptr};

// Walks the top level only. Source and target lines are stepped by their own lineBytes because the
// two kinds differ in pixel size.
void ExpandPlain(sBitmap* target, const sBitmap* source, ExpandPixel expand)
{
  for (int y = 0; y < source->height; y++) {
    const uint8_t* line = source->pixels + size_t(y) * size_t(source->lineBytes);
    auto* out = reinterpret_cast<uint32_t*>(target->pixels + size_t(y) * size_t(target->lineBytes));
    for (int x = 0; x < source->width; x++)
      out[x] = expand(line, x, source->palette);
  }
}

// COMPRESS: the palette and the indices each unpacked with the 'k' decoder
// within their stored sizes; the indices go into the target's own block and
// are widened in place from the last pixel to the first.
void ExpandPacked(sBitmap* target, const sBitmap* source)
{
  // The block starts with two 32-bit sizes, palette first, so at least 8 bytes must exist before
  // either is read.
  sVERIFY(source->totalBytes >= 8);
  uint32_t paletteBytes, indexBytes;
  std::memcpy(&paletteBytes, source->pixels, 4);
  std::memcpy(&indexBytes, source->pixels + 4, 4);
  // The sum is made in 64 bits so that two huge stored sizes cannot wrap round to a small total
  // and pass the test.
  sVERIFY(uint64_t(paletteBytes) + indexBytes + 8 <= uint64_t(source->totalBytes));
  uint32_t palette[256];
  // Holds the room available before the call and is compared with the size produced after it. A
  // palette must come to exactly 256 words of 4 bytes.
  int unpacked = 1024;
  sVERIFY(sUnpackRange(source->pixels + 8, palette, int(paletteBytes), unpacked) && unpacked == 1024);
  int count = source->width * source->height;
  // The room offered is the whole target block, but the stream must yield exactly one byte per
  // pixel, which fills just the first quarter of the top level.
  unpacked = target->totalBytes;
  sVERIFY(sUnpackRange(source->pixels + 8 + paletteBytes, target->pixels, int(indexBytes), unpacked) &&
          unpacked == count);
  auto* out = reinterpret_cast<uint32_t*>(target->pixels);
  // Pixel i is written to bytes 4i to 4i+3 while its index lies at byte i, so going down
  // overwrites only indices already used. Going up, pixel 0 would destroy indices 1 to 3 before
  // they were read.
  for (int i = count - 1; i >= 0; i--)
    out[i] = palette[target->pixels[i]];
}

// A temporary ARGB8888 bitmap; released by the caller.
sBitmap* NewArgb(int width, int height, int levels)
{
  sBitmap* b = sNEW(sBitmap);
  sVERIFY(b);
  b->Create(BK_ARGB8888, width, height, levels);
  return b;
}

// A part of a compound bitmap as a bitmap of its own.
sBitmap* NewPart(sBitmapKind kind, int width, int height, int levels, const uint8_t* pixels, const uint32_t* palette)
{
  // Works on copies, so the compound source stays unchanged and the caller must release the
  // result. Create derives totalBytes from kind, size and levels, and that is how many bytes are
  // taken from the given position.
  sBitmap* b = sNEW(sBitmap);
  sVERIFY(b);
  b->Create(kind, width, height, levels);
  std::memcpy(b->pixels, pixels, size_t(b->totalBytes));
  std::memcpy(b->palette, palette, 1024);
  return b;
}

void ExpandCompound(sBitmap* target, const sBitmap* source)
{
  // The layout is computed with the source's full level count, although only top levels are
  // expanded: smallBytes covers the small picture's whole chain, and a different count would move
  // the place where the map is looked for.
  sCompoundLayout layout;
  sVERIFY(sCompoundLayoutOf(source->compound, source->width, source->height, source->mipLevels, &layout));
  sBitmap* small = NewPart(layout.smallKind, layout.smallWidth, layout.smallHeight, 1, source->pixels,
                           source->palette);
  // The map follows the small picture's chain in the pixel block, and its palette is the second
  // group of 256 words.
  sBitmap* map = NewPart(BK_INDEX4, source->width, source->height, 1, source->pixels + layout.smallBytes,
                         source->palette + 256);
  sBitmap* smallArgb = NewArgb(layout.smallWidth, layout.smallHeight, 1);
  smallArgb->ExpandToARGB(small);
  sBitmap* enlarged = NewArgb(source->width, source->height, 1);
  sStretch(enlarged, smallArgb);
  for (int y = 0; y < source->height; y++) {
    const uint8_t* mapLine = map->pixels + size_t(y) * size_t(map->lineBytes);
    const auto* in = reinterpret_cast<const uint32_t*>(enlarged->pixels + size_t(y) * size_t(enlarged->lineBytes));
    auto* out = reinterpret_cast<uint32_t*>(target->pixels + size_t(y) * size_t(target->lineBytes));
    for (int x = 0; x < source->width; x++) {
      // Only the alpha of the map's palette entry is used; it is the brightness factor, with 128
      // standing for 1.
      uint32_t alpha = FromIndex4(mapLine, x, map->palette) >> 24;
      uint32_t pixel = 0;
      for (int s = 0; s < 32; s += 8) {
        // All four channels are scaled, alpha included. With channel 200, a factor of 64 gives
        // 100, 128 gives 200, and 255 gives 398, which is cut to 255 so that it cannot spill into
        // the next channel.
        uint32_t v = (in[x] >> s & 0xFF) * alpha >> 7;
        pixel |= (v > 255 ? 255 : v) << s;
      }
      out[x] = pixel;
    }
  }
  small->Release();
  map->Release();
  smallArgb->Release();
  enlarged->Release();
}

// The compound packer: a small quantised picture and a 16-level map of the
// ratio of the source's brightness to the enlarged small picture's.
void CompressCompound(sBitmap* target, const sBitmap* source)
{
  sCompoundLayout layout;
  sVERIFY(sCompoundLayoutOf(target->compound, target->width, target->height, target->mipLevels, &layout));
  // Only the top level of the source is read. The small picture and the map each get a mip chain
  // of their own, built from their own top level.
  sBitmap* smallArgb = NewArgb(layout.smallWidth, layout.smallHeight, layout.smallLevels);
  smallArgb->StretchNew(source, 0, 0, source->width, source->height, 0, 0, layout.smallWidth, layout.smallHeight);
  smallArgb->BuildMips();
  sBitmap* small = sNEW(sBitmap);
  sVERIFY(small);
  small->Create(layout.smallKind, layout.smallWidth, layout.smallHeight, layout.smallLevels);
  sQuantizeHextree(small, smallArgb, layout.smallKind == BK_INDEX8 ? 240 : 16);

  sBitmap* approximation = NewArgb(layout.smallWidth, layout.smallHeight, 1);
  // The ratio has to be measured against what ExpandCompound will later see, so the quantised
  // picture is expanded and enlarged again instead of using smallArgb. The map then also makes up
  // for some of the quantiser's brightness error.
  approximation->ExpandToARGB(small);
  sBitmap* enlarged = NewArgb(target->width, target->height, 1);
  sStretch(enlarged, approximation);
  sBitmap* ratio = NewArgb(target->width, target->height, layout.mapLevels);
  // Brightness here is the largest of the three colour channels, not a weighted grey; alpha plays
  // no part.
  auto brightest = [](uint32_t c) {
    uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return r > g ? (r > b ? r : b) : (g > b ? g : b);
  };
  const auto* src = reinterpret_cast<const uint32_t*>(source->pixels);
  const auto* approx = reinterpret_cast<const uint32_t*>(enlarged->pixels);
  auto* out = reinterpret_cast<uint32_t*>(ratio->pixels);
  // One flat index serves all three pictures because ARGB8888 lines have no padding. It covers the
  // top level; BuildMips fills the rest of the ratio chain.
  for (int i = 0; i < target->width * target->height; i++) {
    uint32_t m = brightest(src[i]), g = brightest(approx[i]);
    // Keeps the division defined where the enlarged picture is black.
    g = g < 1 ? 1 : g;
    // Scaled so that 128 means equal brightness. A source of 100 over an approximation of 200
    // gives 64, and expansion returns 200 * 64 >> 7 = 100. A source of 200 over 50 gives 512, cut
    // to 255, so the expanded pixel reaches just 99.
    uint32_t r = m * 128 / g;
    r = r > 255 ? 255 : r;
    // The factor goes into all four channels, 64 becoming 0x40404040, so the quantiser sees a grey
    // ramp and the alpha that ExpandCompound reads carries the value.
    out[i] = r * 0x01010101u;
  }
  ratio->BuildMips();
  sBitmap* map = sNEW(sBitmap);
  sVERIFY(map);
  map->Create(BK_INDEX4, target->width, target->height, layout.mapLevels);
  sQuantizeHextree(map, ratio, 16);

  // This order, small chain before map chain and small palette before map palette, is what
  // ExpandCompound relies on; change both together.
  std::memcpy(target->pixels, small->pixels, size_t(layout.smallBytes));
  std::memcpy(target->pixels + layout.smallBytes, map->pixels, size_t(layout.mapBytes));
  std::memcpy(target->palette, small->palette, 1024);
  std::memcpy(target->palette + 256, map->palette, 1024);
  for (sBitmap* b : {smallArgb, small, approximation, enlarged, ratio, map})
    b->Release();
}

// Error diffusion into the 16-bit kinds: where each channel's field lies
// and how many bits it keeps.
struct DiffusedKind {
  // With a scale of 65536 the channel occupies bits 16-23, so a shift of 19 keeps its top 5 bits
  // and a shift of 18 its top 6.
  int shift[3];     // accumulator >> shift gives the field (red, green, blue)
  int position[3];  // the field's lowest bit in the pixel word
  int scale;        // channel x scale is the accumulator
};
const DiffusedKind kRgb565 = {{19, 18, 19}, {11, 5, 0}, 65536};
const DiffusedKind kArgb1555 = {{19, 19, 19}, {10, 5, 0}, 65536};
// 65792 is 65536 + 256, so the channel value is repeated one byte lower: 0x12 becomes 0x121200.
const DiffusedKind kArgb4444 = {{20, 20, 20}, {8, 4, 0}, 65792};

void CompressDiffused(sBitmap* target, const sBitmap* source, const DiffusedKind& kind)
{
  // The levels are read one to one, so the source must hold a finished chain with at least as many
  // levels as the target.
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel from = source->Level(l), to = target->Level(l);
    // Fresh rows for each level, sized to its width, so no error passes from one mip level into
    // the next.
    sDiffusionRows errors(from.width);
    for (int y = 0; y < from.height; y++) {
      const auto* in = reinterpret_cast<const uint32_t*>(from.pixels + size_t(y) * size_t(from.lineBytes));
      uint8_t* out = to.pixels + size_t(y) * size_t(to.lineBytes);
      for (int x = 0; x < from.width; x++) {
        uint32_t colour = in[x];
        uint32_t word = 0;
        for (int c = 0; c < 3; c++) {
          // The error carried to this pixel and channel is taken up here and then cleared, so that
          // it is not counted a second time.
          int* e = errors.Carried(x) + c;
          int acc = *e + int(colour >> (16 - 8 * c) & 0xFF) * kind.scale;
          // The limits keep the field within its width. Channel 255 with a carried 0x10000 would
          // reach 0x1000000, and shifted by 19 that is 32, which no longer fits 5 bits and would
          // change the neighbouring field.
          if (*e > 0 && acc > 0xFF0000)
            acc = 0xFF0000;
          else if (*e < 0 && acc < 0x10000)
            acc = 0;
          *e = 0;
          word |= uint32_t(acc >> kind.shift[c]) << kind.position[c];
          // The remainder is never negative: the divisions are shifts.
          unsigned r = unsigned(acc) & ((1u << kind.shift[c]) - 1);
          // What the field could not hold is passed on to nearby pixels. Channel 203 gives
          // 0xCB0000: the 5-bit field is 25 and the remainder 0x30000, that is 3 channel steps.
          errors.Spread(x, c, int(r));
        }
        uint32_t alpha = colour >> 24;
        // Alpha is not diffused. ARGB1555 sets its bit from 32 upwards, and ARGB4444 drops the low
        // four bits, so 0x9F becomes 9. The kinds are told apart by the address of the constant,
        // so a copy of kArgb1555 or kArgb4444 passed in would lose its alpha.
        if (&kind == &kArgb1555 && alpha >= 32)
          word |= 0x8000;
        else if (&kind == &kArgb4444)
          word |= (alpha >> 4) << 12;
        out[2 * x] = uint8_t(word);
        out[2 * x + 1] = uint8_t(word >> 8);
      }
      errors.NextRow();
    }
  }
}

// Compression of one pixel to kinds of whole bytes, in pixel order through
// all levels.
void CompressBytes(sBitmap* target, const sBitmap* source)
{
  int bits = sBitsPerPixel(target->kind);
  // Counts the pixels of all levels at once, which works because both chains are packed without
  // gaps. The product is 64-bit since eight times the byte count can exceed an int. Kinds with 0
  // bits must not get here; CompressFromARGB handles them before its default case.
  int count = int(int64_t(target->totalBytes) * 8 / bits);
  const auto* in = reinterpret_cast<const uint32_t*>(source->pixels);
  uint8_t* out = target->pixels;
  for (int i = 0; i < count; i++) {
    uint32_t c = in[i];
    uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    switch (target->kind) {
    case BK_RGB888:
      out[3 * i] = uint8_t(r), out[3 * i + 1] = uint8_t(g), out[3 * i + 2] = uint8_t(b);
      break;
    case BK_A8:
      out[i] = uint8_t(a);
      break;
    case BK_I8:
      // Green counts double and the weights add up to 4, so white stays 255. Red 100, green 200,
      // blue 50 gives 550 / 4 = 137.
      out[i] = uint8_t((r + 2 * g + b) / 4);
      break;
    case BK_I16: {
      // The same weighting as I8 with two more bits kept: 550 * 64 = 0x8980, whose high byte is
      // again 137. The largest value is 1020 * 64 = 0xFF00, so it fits 16 bits.
      uint32_t v = (r + 2 * g + b) * 64;
      out[2 * i] = uint8_t(v), out[2 * i + 1] = uint8_t(v >> 8);
      break;
    }
    case BK_ABGR8888:
      out[4 * i] = uint8_t(r), out[4 * i + 1] = uint8_t(g), out[4 * i + 2] = uint8_t(b), out[4 * i + 3] = uint8_t(a);
      break;
    case BK_ABGR1555: {
      // Alpha is its top bit here, so it is set from 128 upwards, unlike the limit of 32 used for
      // ARGB1555.
      uint32_t v = (c >> 31) << 15 | (b >> 3) << 10 | (g >> 3) << 5 | r >> 3;
      out[2 * i] = uint8_t(v), out[2 * i + 1] = uint8_t(v >> 8);
      break;
    }
    default:
      break;
    }
  }
}

// The swizzled layout of font pages: the picture in tiles of 16 x 4 (8-bit)
// or 32 x 4 (4-bit) pixels, tile after tile, each tile column by column.
// A bijection of the pixels of a level; the result stands for a picture of
// half the width and height in 32- or 16-bit words.
void Swizzle(sBitmapLevel level, int tileWidth, bool nibbles)
{
  // The caller must ensure that the width is a multiple of tileWidth and the height a multiple of
  // 4; otherwise the tile loops would index beyond the level.
  int count = level.width * level.height;
  // A full copy, one byte per pixel, is needed because the writes below land on pixels that have
  // not been moved yet.
  std::vector<uint8_t> linear(static_cast<size_t>(count));
  for (int i = 0; i < count; i++)
    linear[size_t(i)] = nibbles ? uint8_t(level.pixels[i / 2] >> (4 * (i & 1)) & 15) : level.pixels[i];
  // Nibbles are merged in with OR below, so the old contents have to be cleared first.
  if (nibbles)
    std::memset(level.pixels, 0, size_t(level.bytes));
  // The output position simply counts up while the loops pick the source pixel. With 16-wide
  // tiles, outputs 0 to 3 are column 0 of rows 0 to 3, output 4 is column 1 of row 0, and output
  // 64 starts the next tile at column 16.
  int n = 0;
  for (int ty = 0; ty < level.height; ty += 4) {
    for (int tx = 0; tx < level.width; tx += tileWidth) {
      for (int x = tx; x < tx + tileWidth; x++) {
        for (int y = ty; y < ty + 4; y++, n++) {
          uint8_t v = linear[size_t(y) * size_t(level.width) + size_t(x)];
          if (nibbles)
            level.pixels[n / 2] |= uint8_t(v << (4 * (n & 1)));
          else
            level.pixels[n] = v;
        }
      }
    }
  }
}

uint32_t SwapRedBlue(uint32_t c)
{
  // Alpha and green stay in place: 0x80112233 becomes 0x80332211. Applying it twice restores the
  // colour.
  return (c & 0xFF00FF00u) | (c >> 16 & 0xFF) | (c & 0xFF) << 16;
}

}  // namespace

void sBitmap::ExpandToARGB(const sBitmap* source)
{
  // Only the top level is written, so a target with more levels needs BuildMips afterwards, as
  // Convert does.
  sVERIFY(kind == BK_ARGB8888 && width == source->width && height == source->height && lineBytes == 4 * width);
  // The line size is rounded up to whole bytes: 5 pixels of INDEX4 take (20 + 7) / 8 = 3. For
  // COMPRESS the bits per pixel are 0, so its lineBytes must be 0 too.
  sVERIFY(source->lineBytes == (source->width * sBitsPerPixel(source->kind) + 7) / 8);
  if (ExpandPixel expand = kExpand[source->kind])
    ExpandPlain(this, source, expand);
  else if (source->kind >= BK_DXT1 && source->kind <= BK_DXT5)
    sDecompressS3TC(this, source);
  else if (source->kind == BK_COMPRESS)
    ExpandPacked(this, source);
  else if (source->kind == BK_COMPOUND)
    ExpandCompound(this, source);
}

void sBitmap::CompressFromARGB(const sBitmap* source, uint32_t flags)
{
  sVERIFY(source->kind == BK_ARGB8888 && source->width == width && source->height == height &&
          source->lineBytes == 4 * width);
  sVERIFY(lineBytes == (width * sBitsPerPixel(kind) + 7) / 8);
  switch (kind) {
  case BK_RGB565:
    CompressDiffused(this, source, kRgb565);
    break;
  case BK_ARGB1555:
    CompressDiffused(this, source, kArgb1555);
    break;
  case BK_ARGB4444:
    CompressDiffused(this, source, kArgb4444);
    break;
  case BK_ARGB8888:
    // totalBytes spans the whole chain, so the mip levels are copied along with the top.
    std::memcpy(pixels, source->pixels, size_t(totalBytes));
    break;
  case BK_INDEX8:
  case BK_INDEX4:
    // The flags matter for the two indexed kinds alone; the 16-bit colour kinds above are diffused
    // whatever the flags say.
    sQuantize(this, source, flags);
    break;
  case BK_DXT1:
  case BK_DXT3:
  case BK_DXT5:
    sCompressS3TC(this, source, kind, true);
    break;
  case BK_COMPRESS:
  case BK_NONE:
    break;
  case BK_COMPOUND:
    CompressCompound(this, source);
    break;
  default:
    CompressBytes(this, source);
    break;
  }
}

int sBitmap::BuildMips()
{
  sVERIFY(kind == BK_ARGB8888 && lineBytes == 4 * width);
  uint32_t* upper = reinterpret_cast<uint32_t*>(pixels);
  uint32_t* out = upper + size_t(width) * size_t(height);
  int w = width, h = height;
  for (int level = 1; level < mipLevels; level++) {
    // Halving rounds down, so an odd size loses its last column or row: a width of 5 gives 2 and
    // column 4 is not sampled.
    int lw = w / 2, lh = h / 2;
    sVERIFY(lw > 0 && lh > 0);
    // With the switch at 0, levels up to mipFilterLevel are averaged and deeper ones
    // point-sampled; any other switch value reverses this. The defaults of 16 and 0 average levels
    // 1 to 16.
    bool box = (mipFilterSwitch == 0) == (level <= mipFilterLevel);
    for (int y = 0; y < lh; y++) {
      const uint32_t* a = upper + size_t(2 * y) * size_t(w);
      const uint32_t* b = a + w;
      for (int x = 0; x < lw; x++) {
        if (box) {
          uint32_t p = 0;
          // Each channel is averaged by itself and rounded down: 10, 11, 12 and 14 sum to 47 and
          // give 11.
          for (int s = 0; s < 32; s += 8)
            p |= (((a[2 * x] >> s & 0xFF) + (a[2 * x + 1] >> s & 0xFF) + (b[2 * x] >> s & 0xFF) +
                   (b[2 * x + 1] >> s & 0xFF)) >> 2) << s;
          out[size_t(y) * size_t(lw) + size_t(x)] = p;
        } else {
          out[size_t(y) * size_t(lw) + size_t(x)] = a[2 * x];
        }
      }
    }
    // Each level is made from the one just finished, not from the top, so the levels must be built
    // in this order.
    upper = out;
    out += size_t(lw) * size_t(lh);
    w = lw;
    h = lh;
  }
  // The walk has to end exactly at the end of the block, which confirms that the sizes used here
  // agree with those Create allocated for.
  sVERIFY(reinterpret_cast<uint8_t*>(out) == pixels + totalBytes);
  return totalBytes;
}

void sBitmap::Convert(const sBitmap* source, uint32_t convertFlags)
{
  sVERIFY(width == source->width && height == source->height);
  // An ARGB8888 target serves as its own working bitmap, so no temporary is needed and the flags
  // go unused.
  if (kind == BK_ARGB8888) {
    ExpandToARGB(source);
    BuildMips();
    return;
  }
  sBitmap* work = NewArgb(width, height, mipLevels);
  // The temporary starts with the default filter settings; without these two copies this bitmap's
  // own settings would have no effect on the chain.
  work->mipFilterLevel = mipFilterLevel;
  work->mipFilterSwitch = mipFilterSwitch;
  work->ExpandToARGB(source);
  work->BuildMips();
  CompressFromARGB(work, convertFlags);
  work->Release();
}

void sBitmap::ConvertFrom(const sBitmap* source, sBitmapKind newKind, bool dither)
{
  // Create drops the old pixels when kind or size changes, so the source should be a different
  // bitmap from this one.
  Create(newKind, source->width, source->height, source->mipLevels);
  Convert(source, dither ? 0x31 : 0x30);
}

void sBitmap::ConvertResize(const sBitmap* source, uint32_t convertFlags)
{
  sBitmap* original = NewArgb(source->width, source->height, 1);
  original->ExpandToARGB(source);
  sBitmap* work = NewArgb(width, height, mipLevels);
  work->mipFilterLevel = mipFilterLevel;
  work->mipFilterSwitch = mipFilterSwitch;
  // Fills the top level of the working bitmap at the new size; BuildMips must follow before the
  // compression reads the lower levels.
  sStretch(work, original);
  work->BuildMips();
  CompressFromARGB(work, convertFlags);
  original->Release();
  work->Release();
}

void sBitmap::AlphaFromLuminance(const sBitmap* source)
{
  sVERIFY(source->kind == BK_ARGB8888);
  sBitmap* grey = sNEW(sBitmap);
  sVERIFY(grey);
  // Works on a copy so that the source keeps its colours.
  grey->Copy(source);
  auto* p = reinterpret_cast<uint32_t*>(grey->pixels);
  // Plain mean of the three channels, moved to the alpha byte with the colour left at 0: 30, 60
  // and 90 give 60, stored as 0x3C000000.
  for (int i = 0; i < grey->totalBytes / 4; i++)
    p[i] = ((p[i] >> 16 & 0xFF) + (p[i] >> 8 & 0xFF) + (p[i] & 0xFF)) / 3 << 24;
  Convert(grey, 0x30);
  grey->Release();
}

void sBitmap::BuildFontMips()
{
  // A second pass would rearrange pixels that are already rearranged and swap red and blue back,
  // hence the flag.
  sVERIFY(!(flags & kBitmapSwizzled));
  if (kind == BK_INDEX8 && width >= 16 && height >= 16) {
    for (int l = 0; l < mipLevels; l++) {
      sBitmapLevel level = Level(l);
      // Swizzle's conditions are tested level by level; small or unaligned mip levels keep their
      // linear order.
      if (level.width >= 16 && level.height >= 16 && level.width % 16 == 0 && level.height % 4 == 0)
        Swizzle(level, 16, false);
    }
  } else if (kind == BK_INDEX4) {
    for (int l = 0; l < mipLevels; l++) {
      sBitmapLevel level = Level(l);
      if (level.width >= 32 && level.height >= 16 && level.width % 32 == 0 && level.height % 4 == 0)
        Swizzle(level, 32, true);
    }
  }

  if (kind == BK_ARGB8888) {
    auto* p = reinterpret_cast<uint32_t*>(pixels);
    for (int i = 0; i < totalBytes / 4; i++)
      p[i] = SwapRedBlue(p[i]);
  } else if (kind == BK_ARGB1555) {
    for (int i = 0; i + 1 < totalBytes; i += 2) {
      uint32_t v = Word16(pixels, i / 2);
      // 0x83E0 keeps alpha and green where they are while red and blue trade places: pure red
      // 0x7C00 becomes 0x001F.
      v = (v & 0x83E0) | (v >> 10 & 31) | (v & 31) << 10;
      pixels[i] = uint8_t(v);
      pixels[i + 1] = uint8_t(v >> 8);
    }
  } else if (kind == BK_INDEX8) {
    // Entries exchange bits 3 and 4 of their index.
    uint32_t reordered[256];
    for (int i = 0; i < 256; i++) {
      // Entry 8 moves to 16 and 16 to 8, while 0 and 24 stay, so in every group of 32 the second
      // and third runs of eight change places. The pixel indices are left as they are.
      int j = (i & ~0x18) | (i & 0x08) << 1 | (i & 0x10) >> 1;
      reordered[j] = SwapRedBlue(palette[i]);
    }
    std::memcpy(palette, reordered, sizeof reordered);
  } else if (kind == BK_INDEX4) {
    for (int i = 0; i < 16; i++)
      palette[i] = SwapRedBlue(palette[i]);
    // Runs after the colour swap so that the copies are swapped too. Entries 8-15 are repeated at
    // 16-23, the places the INDEX8 reordering would give them, so the palette must have room for
    // 24 words.
    std::memcpy(palette + 16, palette + 8, 8 * 4);
  }
  flags |= kBitmapSwizzled;
}
