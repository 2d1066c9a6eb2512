#pragma once
// sBitmap ('BMAP'): the engine's image object. One picture in one pixel
// kind, optionally with a chain of mip levels and a palette, all levels in
// one block of memory, top level first. ARGB8888 is the working kind: every
// filter runs on it and every change of kind goes through it.
//
// The conversions are defined in bitmap_convert.cpp, the pixel operations
// in bitmap_ops.cpp and saving by file name in picture_files.cpp; they are
// declared here because they are operations of the object.

#include "base/core/rect.hpp"
#include "base/core/simple_object.hpp"

#include <cstdint>

// Pixel kinds; all multi-byte pixel words are little-endian and palettes
// are arrays of ARGB8888 words.
using sBitmapKind = int;
enum : int {
  BK_NONE = 0,      // no pixels
  BK_RGB565 = 1,    // bits 11-15 red, 5-10 green, 0-4 blue
  BK_ARGB1555 = 2,  // bit 15 alpha, 10-14 red, 5-9 green, 0-4 blue
  BK_ARGB4444 = 3,  // 12-15 alpha, 8-11 red, 4-7 green, 0-3 blue
  BK_RGB888 = 4,    // bytes red, green, blue; no alpha
  BK_ARGB8888 = 5,  // word 0xAARRGGBB (bytes blue, green, red, alpha)
  BK_INDEX8 = 6,    // one byte into a palette of 256 words
  BK_A8 = 7,        // alpha only
  BK_I8 = 8,        // grey level
  BK_I16 = 9,       // grey level, the high byte significant
  BK_ABGR8888 = 10, // bytes red, green, blue, alpha
  BK_ABGR1555 = 11, // bit 15 alpha, 10-14 blue, 5-9 green, 0-4 red
  BK_DXT1 = 12,     // 4x4 blocks of 8 bytes
  BK_DXT3 = 13,     // 4x4 blocks of 16 bytes, explicit alpha
  BK_DXT5 = 14,     // 4x4 blocks of 16 bytes, interpolated alpha
  BK_INDEX4 = 15,   // two pixels a byte, the left one in the low nibble; 16 palette words
  BK_COMPRESS = 16, // INDEX8 whose palette and indices are each packed with the 'k' packer
  BK_COMPOUND = 17, // a small paletted picture and a full-size 4-bit modulation map
  BK_KIND_COUNT = 18,
};

// Flag bit 0: the pixels were rearranged into the swizzled font layout.
constexpr uint32_t kBitmapSwizzled = 1;

// Bits per pixel of a kind (0 for NONE, COMPRESS and compound); a kind
// outside 0-17 is an assertion.
int sBitsPerPixel(sBitmapKind kind);
// The kind's name; any number outside 0-16 gives "NONE".
const char* sBitmapKindName(sBitmapKind kind);
// Walks the mip chain: one level, then halving width and height while the
// request allows and the size stays at or above the kind's minimum (4x4 for
// the DXT kinds, 2x1 for INDEX4, else 1x1). Gives the bytes of all levels
// and their number; a request of 0 or 1 gives one level.
void sBitmapSize(int width, int height, int requestedLevels, sBitmapKind kind, int* totalBytes, int* levelCount);

// One level of a bitmap with a plain chain (every kind but 16 and 17).
struct sBitmapLevel {
  uint8_t* pixels;
  int width, height;
  int lineBytes;
  int bytes;
};

// A copy of w x h pixels from source (sx, sy) to destination (dx, dy).
using sBlitRect = sBlitCopy;

class sBitmap : public sSimpleObject {
public:
  // Empty: kind 0, no pixels, one level, mip filter level 16.
  sBitmap();
  ~sBitmap() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Copies kind, size, levels, palette and every level of another bitmap;
  // another class is ignored, a COMPRESS source is an assertion.
  void Copy(const sSimpleObject* other) override;
  // The 'BMAP' record (versions 1 to 3, or the single-bitmap frame 'BMAP',
  // version-1 record, 'bmap'). False for a record that is not accepted.
  bool Read(sWordReader& in) override;
  // Writes a version-3 record; false when the bitmap cannot be written in a
  // form the reader accepts (lines that are not a whole number of words).
  bool Write(sWordWriter& out) override;

  // Makes the bitmap this kind and size. The same arguments keep the pixels
  // and palette; otherwise they are dropped and a new, uninitialised block
  // is allocated (none for COMPRESS, whose block the reader supplies). The
  // level count becomes what the chain allows. For the compound kind the
  // compound parameter must be set first.
  void Create(sBitmapKind kind, int width, int height, int requestedLevels);
  // Writes one value into every pixel of every level; the value is widened
  // by the pixel size. Block, packed and compound kinds are assertions.
  void Fill(uint32_t value);
  // A level of a plain chain; index below the level count.
  sBitmapLevel Level(int index) const;
  // Palette words of the kind: 256 for INDEX8, 16 for INDEX4, 512 for the
  // compound kind, else 0. These are the words the record carries.
  int PaletteWords() const;

  // Conversions (bitmap_convert.cpp). Flags: bits 0-1 dithering, bits 4-6
  // the quantiser (0x10 median cut, 0x20 octree, 0x30 hextree, 0x40 neural,
  // 0x60 luminance to alpha then hextree).
  // Expands the top level of any kind into this ARGB8888 bitmap of the
  // same size.
  void ExpandToARGB(const sBitmap* source);
  // Compresses every level of an ARGB8888 bitmap of this size into this
  // bitmap's kind.
  void CompressFromARGB(const sBitmap* source, uint32_t flags);
  // Rebuilds the levels below the top of an ARGB8888 bitmap; returns the
  // total bytes.
  int BuildMips();
  // Converts a source of the same size into this bitmap's kind, rebuilding
  // the mip chain in ARGB8888.
  void Convert(const sBitmap* source, uint32_t flags);
  // Makes this bitmap the source's size and levels in `kind` and converts
  // with the hextree quantiser (dithering asked for when `dither`).
  void ConvertFrom(const sBitmap* source, sBitmapKind kind, bool dither);
  // Converts and resamples a source of any size to this bitmap's size.
  void ConvertResize(const sBitmap* source, uint32_t flags);
  // This bitmap's kind from a source whose grey level becomes the alpha of
  // black pixels.
  void AlphaFromLuminance(const sBitmap* source);
  // Rearranges the pixels into the swizzled font layout and reorders the
  // colours for it; only once (flag bit 0).
  void BuildFontMips();

  // Pixel operations on the top level (bitmap_ops.cpp); every rectangle is
  // clipped to both bitmaps.
  void CopyRect(const sBitmap* source, const sBlitRect& rect);
  int BuildMipsRect(const sBlitRect& rect);
  void Halve();
  void SetAlphaFrom(const sBitmap* other);
  void ColorKey();
  void IntensityToAlpha();
  void ModulateRect(const sBitmap* other, const sBlitRect& rect);
  // Resamples a rectangle of an ARGB8888 source (x0, y0 inclusive, x1, y1
  // exclusive) onto a rectangle of this ARGB8888 bitmap: bilinear when
  // either axis is enlarged or kept, else by area averaging.
  void StretchNew(const sBitmap* source, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1);
  // Hue, saturation and value of a source of the same kind and size, into
  // this bitmap: the hue turned by `hueShift` x 6 sectors (in [-12, 12)),
  // saturation and value scaled, every channel through a gamma curve.
  // ARGB8888 pixels, INDEX8 palettes and the end colours of DXT blocks.
  void ColorHSV(const sBitmap* source, float hueShift, float saturation, float value, float gamma);

  // Saves by the file name's extension (picture_files.cpp): ".bmp", ".scl",
  // ".pic" or ".raw"; another extension is fatal.
  bool Save(const char* name);

  sBitmapKind kind = BK_NONE;
  int width = 0, height = 0;
  int mipLevels = 1;
  int lineBytes = 0;   // bytes of one top-level line
  int totalBytes = 0;  // all levels; for COMPRESS the packed size
  uint8_t* pixels = nullptr;
  uint32_t* palette = nullptr;
  uint32_t flags = 0;
  // Compound kind: byte 0 the scale s of the small picture, byte 1 its bits
  // per index (8 or 4), byte 2 the bits per pixel of the map (4).
  uint32_t compound = 0;
  int checksum = 0;
  int mipFilterLevel = 16;
  int mipFilterSwitch = 0;

private:
  void FreeBlocks();
};

// The parts of a compound bitmap: the small picture's kind, size and chain,
// and where the map's chain starts.
struct sCompoundLayout {
  sBitmapKind smallKind;
  int scale;
  int smallWidth, smallHeight;
  int smallLevels, smallBytes;
  int mapLevels, mapBytes;
};
// False when the compound parameter is not one this engine makes (scale 0,
// index bits other than 8 and 4, map bits other than 4) or the small
// picture would be empty.
bool sCompoundLayoutOf(uint32_t compound, int width, int height, int requestedLevels, sCompoundLayout* layout);
