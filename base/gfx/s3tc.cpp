/*
 * For each 4x4 block the colour half is found by search: pairs of end colours are scored by the
 * error their palette leaves, and the best pair is stored with one index per pixel. Alpha, in the
 * 16-byte kinds, is encoded separately from the pixels' top byte. Encoder and decoder share the
 * RGB565 conversion and the mixing, so the search works with the colours that decoding gives. The
 * order of the two stored ends selects the palette mode, so both directions must agree on it.
 */
#include "base/gfx/s3tc.hpp"

#include "base/core/debug.hpp"

#include <cstring>

namespace {

// Squared channel distances for d from -255 to 255, built once.
struct SquareTable {
  int value[511];
  SquareTable()
  {
    for (int d = -255; d <= 255; d++)
      value[d + 255] = d * d;
  }
};
const SquareTable kSquare;

inline int Square(int d)
{
  return kSquare.value[d + 255];
}

struct Rgb {
  int r, g, b;
};

// An end colour kept at 8 bits per channel, quantised to RGB565 (by
// truncation) and expanded back by bit replication.
uint16_t To565(const Rgb& c)
{
  return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
}

// Copying the top bits into the low bits reaches the full range: red 31 gives 248 | 7 = 255, and
// 16 gives 128 | 4 = 132. To565 turns the result back into the same word, so expanding twice
// changes nothing.
Rgb From565(uint16_t v)
{
  int r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
  return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

Rgb Expand(const Rgb& c)
{
  return From565(To565(c));
}

int Distance(const Rgb& a, const Rgb& b)
{
  return Square(a.r - b.r) + Square(a.g - b.g) + Square(a.b - b.b);
}

Rgb Mix(const Rgb& a, const Rgb& b, int wa, int wb, int div)
{
  return {(wa * a.r + wb * b.r) / div, (wa * a.g + wb * b.g) / div, (wa * a.b + wb * b.b) / div};
}

// The block's palette from two expanded ends: four colours, or three with
// transparency.
int Palette(const Rgb& a, const Rgb& b, bool transparent, Rgb* out)
{
  out[0] = a;
  out[1] = b;
  if (transparent) {
    out[2] = Mix(a, b, 1, 1, 2);
    return 3;
  }
  out[2] = Mix(a, b, 2, 1, 3);
  out[3] = Mix(a, b, 1, 2, 3);
  return 4;
}

// The block's error for a pair of ends; the sum stops once it reaches
// `limit`, since a pair is only kept when it is strictly better.
int BlockError(const Rgb* pixels, const Rgb& a, const Rgb& b, bool transparent, int limit = 0x7FFFFFFF)
{
  Rgb colours[4];
  int count = Palette(Expand(a), Expand(b), transparent, colours);
  int error = 0;
  // A stopped sum is at least `limit` but not the full error, so it serves only to reject the
  // pair. A full sum is at most 16 * 3 * 255 * 255, about 3.1 million, which fits an int.
  for (int i = 0; i < 16 && error < limit; i++) {
    int best = Distance(pixels[i], colours[0]);
    for (int c = 1; c < count; c++) {
      int d = Distance(pixels[i], colours[c]);
      if (d < best)
        best = d;
    }
    error += best;
  }
  return error;
}

int& Channel(Rgb& c, int index)
{
  return index == 0 ? c.b : index == 1 ? c.g : c.r;
}

// For expanded colours this orders them exactly as their RGB565 words, since expansion keeps the
// order within each channel.
uint32_t Number(const Rgb& c)
{
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

void EncodeColour(const uint32_t* source, bool oneBitAlpha, uint8_t* out)
{
  // The top alpha bit survives the mask only for one-bit alpha: a pixel of alpha 127 then switches
  // the block to the three-colour palette, one of alpha 128 does not.
  uint32_t mask = oneBitAlpha ? 0x80F8FCF8u : 0xF8FCF8u;
  Rgb pixels[16];
  bool transparent = false;
  for (int i = 0; i < 16; i++) {
    uint32_t p = source[i] & mask;
    // At the precision the block holds: what a decoder gives for it.
    pixels[i] = Expand({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
    if (oneBitAlpha && !(p & 0x80000000u))
      transparent = true;
  }

  // End colours: every pair of pixel positions, then each channel of both
  // ends moved in steps of 4 around where it is.
  Rgb a = pixels[0], b = pixels[0];
  // Pixel 0 at both ends is already a valid answer, which a block of one colour keeps because no
  // pair can be strictly better.
  int best = BlockError(pixels, a, b, transparent);
  for (int i = 0; i < 16; i++) {
    for (int j = i + 1; j < 16; j++) {
      int error = BlockError(pixels, pixels[i], pixels[j], transparent, best);
      if (error < best) {
        best = error;
        a = pixels[i];
        b = pixels[j];
      }
    }
  }
  for (int channel = 0; channel < 3; channel++) {
    // A channel at 100 is tried at 92, 96, 100, 104 and 108. Near 0 the window starts at 0 and
    // still spans 16; near 255 it is cut short, so 255 is tried at 247, 251 and 255.
    int x0 = Channel(a, channel) - 8 < 0 ? 0 : Channel(a, channel) - 8;
    int y0 = Channel(b, channel) - 8 < 0 ? 0 : Channel(b, channel) - 8;
    int xEnd = x0 + 16 > 255 ? 255 : x0 + 16;
    int yEnd = y0 + 16 > 255 ? 255 : y0 + 16;
    Rgb bestA = a, bestB = b;
    for (int x = x0; x <= xEnd; x += 4) {
      for (int y = y0; y <= yEnd; y += 4) {
        Rgb ta = a, tb = b;
        Channel(ta, channel) = x;
        Channel(tb, channel) = y;
        int error = BlockError(pixels, ta, tb, transparent, best);
        if (error < best) {
          best = error;
          bestA = ta;
          bestB = tb;
        }
      }
    }
    a = bestA;
    b = bestB;
  }

  Rgb ea = Expand(a), eb = Expand(b);
  // The decoder reads c0 > c1 as four colours and anything else as three with transparency. The
  // swap must come before the palette and indices are made, or the indices would name the wrong
  // ends.
  if (transparent ? Number(ea) > Number(eb) : Number(ea) < Number(eb)) {
    Rgb t = ea;
    ea = eb;
    eb = t;
  }
  // Equal ends would be read as the three-colour mode. A black second end restores c0 > c1; if the
  // colour is itself black, all distances tie and index 0 is chosen, which is black in either
  // mode.
  if (!transparent && Number(ea) == Number(eb))
    eb = {0, 0, 0};
  uint16_t c0 = To565(ea), c1 = To565(eb);
  Rgb colours[4];
  Palette(ea, eb, transparent, colours);

  uint32_t indices = 0;
  for (int i = 0; i < 16; i++) {
    int d[4];
    for (int c = 0; c < (transparent ? 3 : 4); c++)
      d[c] = Distance(pixels[i], colours[c]);
    uint32_t index;
    // Index 3 is given by alpha alone here; d[3] is not filled in this mode and must not be read.
    if (transparent) {
      if (!(source[i] & 0x80000000u))
        index = 3;
      else if (d[2] < d[0] && d[2] < d[1])
        index = 2;
      else if (d[1] < d[0])
        index = 1;
      else
        index = 0;
    } else if (d[3] < d[0] && d[3] < d[1] && d[3] < d[2]) {
      index = 3;
    } else if (d[2] < d[0] && d[2] < d[1]) {
      index = 2;
    } else if (d[1] < d[0]) {
      index = 1;
    } else {
      index = 0;
    }
    indices |= index << (2 * i);
  }
  out[0] = uint8_t(c0);
  out[1] = uint8_t(c0 >> 8);
  out[2] = uint8_t(c1);
  out[3] = uint8_t(c1 >> 8);
  for (int k = 0; k < 4; k++)
    out[4 + k] = uint8_t(indices >> (8 * k));
}

// Keeps the top four bits of each alpha without rounding: 0x7F is stored as 7 and decodes to 7 *
// 0x11 = 0x77. The leftmost pixel of a row takes the lowest four bits.
void EncodeExplicitAlpha(const uint32_t* source, uint8_t* out)
{
  for (int row = 0; row < 4; row++) {
    uint32_t word = 0;
    for (int j = 0; j < 4; j++)
      word |= (source[4 * row + j] >> 28) << (4 * j);
    out[2 * row] = uint8_t(word);
    out[2 * row + 1] = uint8_t(word >> 8);
  }
}

// Interpolated alpha: the ends from the block's alphas, then each pixel's
// nearest value, walking the values in ascending order (a tie goes to the
// higher value).
void EncodeInterpolatedAlpha(const uint32_t* source, uint8_t* out)
{
  // 0 and 255 stay out of the range because the six-value mode has fixed codes for them, which
  // leaves finer steps for the rest. A `largest` still at -1 means that no other alpha was found.
  int smallest = 256, largest = -1;
  bool has0 = false, has255 = false;
  for (int i = 0; i < 16; i++) {
    int alpha = int(source[i] >> 24);
    if (alpha == 0) {
      has0 = true;
    } else if (alpha == 255) {
      has255 = true;
    } else {
      smallest = alpha < smallest ? alpha : smallest;
      largest = alpha > largest ? alpha : largest;
    }
  }
  if (largest < 0) {
    smallest = has0 ? 0 : 255;
    largest = has255 ? 255 : 0;
    if (!has0 && !has255)
      smallest = 0, largest = 255;
    has0 = has255 = false;
  }

  int alpha0, alpha1;
  int value[8];
  int order[8];  // codes in ascending order of their values
  // The smaller end goes first, which selects the six-value mode in the decoder. Alphas 0, 50, 100
  // and 255 give the ends 50 and 100 with 60, 70, 80 and 90 between them.
  if (has0 && has255) {
    alpha0 = smallest;
    alpha1 = largest;
    for (int k = 2; k <= 5; k++)
      value[k] = ((6 - k) * alpha0 + (k - 1) * alpha1) / 5;
    value[6] = 0;
    value[7] = 255;
    const int ascending[8] = {6, 0, 2, 3, 4, 5, 1, 7};
    std::memcpy(order, ascending, sizeof order);
  } else {
    if (has0)
      smallest = 0;
    else if (has255)
      largest = 255;
    // The larger end goes first to select the eight-value mode. Equal ends decode in the other
    // mode, which is harmless only because the walk below then settles on code 0, alpha0 in both
    // modes.
    alpha0 = largest;
    alpha1 = smallest;
    for (int k = 2; k <= 7; k++)
      value[k] = ((8 - k) * alpha0 + (k - 1) * alpha1) / 7;
    const int ascending[8] = {1, 7, 6, 5, 4, 3, 2, 0};
    std::memcpy(order, ascending, sizeof order);
  }
  value[0] = alpha0;
  value[1] = alpha1;

  uint64_t bits = uint64_t(alpha0) | uint64_t(alpha1) << 8;
  for (int i = 0; i < 16; i++) {
    int alpha = int(source[i] >> 24);
    int code = order[0];
    int best = alpha > value[code] ? alpha - value[code] : value[code] - alpha;
    for (int n = 1; n < 8; n++) {
      int c = order[n];
      int d = alpha > value[c] ? alpha - value[c] : value[c] - alpha;
      // The values ascend, so once the distance grows it cannot shrink again. An equal distance
      // must not stop the walk, or a block of one alpha would not reach code 0.
      if (d > best)
        break;
      best = d;
      code = c;
    }
    bits |= uint64_t(code) << (16 + 3 * i);
  }
  for (int k = 0; k < 8; k++)
    out[k] = uint8_t(bits >> (8 * k));
}

void DecodeColour(const uint8_t* in, uint32_t* pixels)
{
  uint16_t c0 = uint16_t(in[0] | in[1] << 8), c1 = uint16_t(in[2] | in[3] << 8);
  Rgb a = From565(c0), b = From565(c1);
  uint32_t colours[4];
  auto pack = [](const Rgb& c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); };
  colours[0] = pack(a);
  colours[1] = pack(b);
  if (c1 < c0) {
    colours[2] = pack(Mix(a, b, 2, 1, 3));
    colours[3] = pack(Mix(a, b, 1, 2, 3));
  } else {
    colours[2] = pack(Mix(a, b, 1, 1, 2));
    // Alpha is 0 here as well, so index 3 gives a fully transparent pixel; for the 16-byte kinds
    // the caller replaces the alpha afterwards.
    colours[3] = 0;
  }
  uint32_t indices = uint32_t(in[4]) | uint32_t(in[5]) << 8 | uint32_t(in[6]) << 16 | uint32_t(in[7]) << 24;
  for (int i = 0; i < 16; i++)
    pixels[i] = colours[indices >> (2 * i) & 3];
}

int BlockBytes(sBitmapKind kind)
{
  return kind == BK_DXT1 ? 8 : 16;
}

bool IsPow2(int value)
{
  return value > 0 && (value & (value - 1)) == 0;
}

}  // namespace

void sEncodeS3TCBlock(const uint32_t pixels[16], sBitmapKind kind, bool oneBitAlpha, uint8_t* block)
{
  sVERIFY(kind >= BK_DXT1 && kind <= BK_DXT5);
  if (kind == BK_DXT1) {
    EncodeColour(pixels, oneBitAlpha, block);
    return;
  }
  if (kind == BK_DXT3)
    EncodeExplicitAlpha(pixels, block);
  else
    EncodeInterpolatedAlpha(pixels, block);
  // Alpha is already in the first 8 bytes, so the colour part ignores it and keeps the four-colour
  // palette.
  EncodeColour(pixels, false, block + 8);
}

void sDecodeS3TCBlock(const uint8_t* block, sBitmapKind kind, uint32_t pixels[16])
{
  sVERIFY(kind >= BK_DXT1 && kind <= BK_DXT5);
  if (kind == BK_DXT1) {
    DecodeColour(block, pixels);
    return;
  }
  DecodeColour(block + 8, pixels);
  if (kind == BK_DXT3) {
    for (int i = 0; i < 16; i++) {
      uint32_t alpha = uint32_t(block[i / 2] >> (4 * (i & 1)) & 15) * 0x11;
      pixels[i] = (pixels[i] & 0xFFFFFF) | alpha << 24;
    }
    return;
  }
  int alpha0 = block[0], alpha1 = block[1];
  int value[8] = {alpha0, alpha1};
  if (alpha1 < alpha0) {
    for (int k = 2; k <= 7; k++)
      value[k] = ((8 - k) * alpha0 + (k - 1) * alpha1) / 7;
  } else {
    for (int k = 2; k <= 5; k++)
      value[k] = ((6 - k) * alpha0 + (k - 1) * alpha1) / 5;
    value[6] = 0;
    value[7] = 255;
  }
  // One 64-bit word lets a 3-bit code cross a byte boundary, as pixel 2's does in bits 22 to 24.
  uint64_t bits = 0;
  for (int k = 0; k < 8; k++)
    bits |= uint64_t(block[k]) << (8 * k);
  for (int i = 0; i < 16; i++)
    pixels[i] = (pixels[i] & 0xFFFFFF) | uint32_t(value[bits >> (16 + 3 * i) & 7]) << 24;
}

int sCompressS3TC(sBitmap* target, const sBitmap* source, sBitmapKind kind, bool oneBitAlpha)
{
  sVERIFY(source && source->kind == BK_ARGB8888 && IsPow2(source->width) && IsPow2(source->height));
  sVERIFY(kind >= BK_DXT1 && kind <= BK_DXT5);
  sVERIFY(target->kind == kind && target->width == source->width && target->height == source->height);
  sVERIFY(source->mipLevels >= target->mipLevels);
  bool alphaSwitch = oneBitAlpha && kind == BK_DXT1;
  int bytes = BlockBytes(kind);
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel from = source->Level(l);
    sBitmapLevel to = target->Level(l);
    // A level smaller than one block is refused, so a 16x16 target can have at most three levels:
    // 16, 8 and 4.
    sVERIFY(IsPow2(from.width) && IsPow2(from.height) && from.width >= 4 && from.height >= 4);
    // Blocks are written back to back, without regard to the target level's line size.
    uint8_t* out = to.pixels;
    for (int by = 0; by < from.height; by += 4) {
      for (int bx = 0; bx < from.width; bx += 4) {
        uint32_t block[16];
        for (int y = 0; y < 4; y++)
          std::memcpy(block + 4 * y, from.pixels + size_t(by + y) * size_t(from.lineBytes) + size_t(bx) * 4, 16);
        sEncodeS3TCBlock(block, kind, alphaSwitch, out);
        out += bytes;
      }
    }
  }
  return target->mipLevels;
}

void sDecompressS3TC(sBitmap* target, const sBitmap* source)
{
  sVERIFY(source && source->kind >= BK_DXT1 && source->kind <= BK_DXT5);
  sVERIFY(target->kind == BK_ARGB8888 && target->width == source->width && target->height == source->height);
  int levels = target->mipLevels < source->mipLevels ? target->mipLevels : source->mipLevels;
  int bytes = BlockBytes(source->kind);
  for (int l = 0; l < levels; l++) {
    sBitmapLevel from = source->Level(l);
    sBitmapLevel to = target->Level(l);
    if (from.width % 4 || from.height % 4)
      std::memset(to.pixels, 0, size_t(to.bytes));
    const uint8_t* in = from.pixels;
    for (int by = 0; by + 4 <= from.height; by += 4) {
      for (int bx = 0; bx + 4 <= from.width; bx += 4) {
        uint32_t block[16];
        sDecodeS3TCBlock(in, source->kind, block);
        in += bytes;
        for (int y = 0; y < 4; y++)
          std::memcpy(to.pixels + size_t(by + y) * size_t(to.lineBytes) + size_t(bx) * 4, block + 4 * y, 16);
      }
    }
  }
}
