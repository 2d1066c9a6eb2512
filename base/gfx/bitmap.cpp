#include "base/gfx/bitmap.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

// Bits per pixel by kind, 0 to 17.
constexpr int kBits[BK_KIND_COUNT] = {0, 16, 16, 16, 24, 32, 8, 8, 8, 16, 32, 16, 4, 8, 8, 4, 0, 0};

// Names of kinds 0 to 16; the compound kind has none.
constexpr const char* kNames[17] = {"NONE",   "RGB565", "ARGB1555", "ARGB4444", "RGB888", "ARGB8888",
                                    "INDEX8", "A8",     "I8",       "I16",      "ABGR8888", "ABGR1555",
                                    "DXT1",   "DXT3",   "DXT5",     "INDEX4",   "COMPRESS"};

// The largest width or height a record may give: far above any texture the
// engine uses, and small enough that no size computation overflows.
constexpr int kMaxSide = 8192;
constexpr int kMaxLevels = 32;

constexpr uint32_t kFrameEnd = sMakeCode("bmap");

uint32_t RoundUp(uint32_t value, uint32_t step)
{
  return (value + step - 1) / step * step;
}

bool IsPow2(int value)
{
  return value > 0 && (value & (value - 1)) == 0;
}

int PaletteBytesOf(sBitmapKind kind)
{
  if (kind == BK_INDEX8 || kind == BK_INDEX4)
    return 1024;
  return kind == BK_COMPOUND ? 2048 : 0;
}

// The palette words a record of the kind carries.
int PaletteWordsOf(sBitmapKind kind)
{
  if (kind == BK_INDEX8)
    return 256;
  if (kind == BK_INDEX4)
    return 16;
  return kind == BK_COMPOUND ? 512 : 0;
}

// The chain of any kind, the compound kind included; false for a compound
// parameter that is not accepted.
bool ChainSize(sBitmapKind kind, int width, int height, int levels, uint32_t compound, int* total, int* count)
{
  if (kind != BK_COMPOUND) {
    sBitmapSize(width, height, levels, kind, total, count);
    return true;
  }
  sCompoundLayout layout;
  if (!sCompoundLayoutOf(compound, width, height, levels, &layout))
    return false;
  *total = layout.smallBytes + layout.mapBytes;
  *count = layout.mapLevels;
  return true;
}

}  // namespace

int sBitsPerPixel(sBitmapKind kind)
{
  sVERIFY(kind >= 0 && kind < BK_KIND_COUNT);
  return kBits[kind];
}

const char* sBitmapKindName(sBitmapKind kind)
{
  return kind >= 0 && kind < sCountOf(kNames) ? kNames[kind] : "NONE";
}

void sBitmapSize(int width, int height, int requestedLevels, sBitmapKind kind, int* totalBytes, int* levelCount)
{
  int bits = sBitsPerPixel(kind);
  int minWidth = 1, minHeight = 1;
  if (kind >= BK_DXT1 && kind <= BK_DXT5)
    minWidth = minHeight = 4;
  else if (kind == BK_INDEX4)
    minWidth = 2;
  int total = 0, levels = 0;
  for (;;) {
    total += height * ((bits * width + 7) / 8);
    levels++;
    if (levels >= requestedLevels)
      break;
    width /= 2;
    if (width < minWidth)
      break;
    height /= 2;
    if (height < minHeight)
      break;
  }
  *totalBytes = total;
  *levelCount = levels;
}

bool sCompoundLayoutOf(uint32_t compound, int width, int height, int requestedLevels, sCompoundLayout* layout)
{
  int scale = int(compound & 0xFF);
  int indexBits = int(compound >> 8 & 0xFF);
  int mapBits = int(compound >> 16 & 0xFF);
  if (scale == 0 || (indexBits != 8 && indexBits != 4) || mapBits != 4)
    return false;
  layout->scale = scale;
  layout->smallKind = indexBits == 8 ? BK_INDEX8 : BK_INDEX4;
  layout->smallWidth = width / scale;
  layout->smallHeight = height / scale;
  if (layout->smallWidth < (indexBits == 4 ? 2 : 1) || layout->smallHeight < 1)
    return false;
  // The map's chain: INDEX4 of the full size, down to 2 wide and 1 high.
  int w = width, h = height, bytes = 0, levels = 0;
  for (;;) {
    bytes += h * ((4 * w + 7) / 8);
    levels++;
    if (levels >= requestedLevels)
      break;
    w /= 2;
    h /= 2;
    if (w < 2 || h < 1)
      break;
  }
  layout->mapLevels = levels;
  layout->mapBytes = bytes;
  // The small chain takes the map's count, so that creating again with the
  // count the first creation gave yields the same layout.
  sBitmapSize(layout->smallWidth, layout->smallHeight, levels, layout->smallKind, &layout->smallBytes,
              &layout->smallLevels);
  return true;
}

sBitmap::sBitmap() = default;

sBitmap::~sBitmap()
{
  FreeBlocks();
}

void sBitmap::FreeBlocks()
{
  if (pixels)
    sFreeMem(pixels);
  if (palette)
    sFreeMem(palette);
  pixels = nullptr;
  palette = nullptr;
}

uint32_t sBitmap::GetClass() const
{
  return sClassCode::Bitmap;
}

sSimpleObject* sBitmap::New() const
{
  return sNEW(sBitmap);
}

void sBitmap::Create(sBitmapKind newKind, int newWidth, int newHeight, int requestedLevels)
{
  if (mipLevels != 1)
    sVERIFY(IsPow2(newWidth) && IsPow2(newHeight));
  sVERIFY(newKind >= 0 && newKind < BK_KIND_COUNT);
  sVERIFY(requestedLevels >= 0);
  sVERIFY(newWidth >= 0 && newHeight >= 0);
  // The compound kind's layout hangs on its parameter too: always anew.
  if (newKind == kind && newWidth == width && newHeight == height && requestedLevels == mipLevels &&
      newKind != BK_COMPOUND && (pixels || newKind == BK_COMPRESS || totalBytes == 0))
    return;

  FreeBlocks();
  kind = newKind;
  width = newWidth;
  height = newHeight;
  mipLevels = requestedLevels;
  lineBytes = (width * kBits[kind] + 7) / 8;
  int levels = 1;
  sVERIFY(ChainSize(kind, width, height, requestedLevels, compound, &totalBytes, &levels));
  if (levels < mipLevels)
    mipLevels = levels;

  if (kind == BK_COMPRESS)
    return;
  pixels = static_cast<uint8_t*>(sALLOC(RoundUp(uint32_t(totalBytes), 16)));
  sVERIFY(pixels || totalBytes == 0);
  if (int bytes = PaletteBytesOf(kind)) {
    palette = static_cast<uint32_t*>(sALLOC(size_t(bytes)));
    sVERIFY(palette);
    std::memset(palette, 0, size_t(bytes));
  }
}

// Copies every level (the same kind and size give the same layout) and the
// whole palette, the map half of the compound kind's included.
void sBitmap::Copy(const sSimpleObject* other)
{
  if (other->GetClass() != sClassCode::Bitmap)
    return;
  const auto* source = static_cast<const sBitmap*>(other);
  if (source == this)
    return;
  sVERIFY(source->kind != BK_COMPRESS);
  compound = source->compound;
  Create(source->kind, source->width, source->height, source->mipLevels);
  checksum = source->checksum;
  mipFilterLevel = source->mipFilterLevel;
  mipFilterSwitch = source->mipFilterSwitch;
  flags = source->flags;
  sVERIFY((palette == nullptr) == (source->palette == nullptr));
  if (palette)
    std::memcpy(palette, source->palette, size_t(PaletteBytesOf(kind)));
  if (totalBytes)
    std::memcpy(pixels, source->pixels, size_t(totalBytes));
}

void sBitmap::Fill(uint32_t value)
{
  sVERIFY(kind < BK_DXT1 || kind > BK_DXT5);
  sVERIFY(kind != BK_COMPRESS && kind != BK_COMPOUND);
  int bits = kBits[kind];
  if (bits == 24) {
    // Three bytes a pixel: the lines of every level hold whole pixels
    // without padding, so the block is a plain run of pixels.
    for (int i = 0; i + 3 <= totalBytes; i += 3) {
      pixels[i] = uint8_t(value);
      pixels[i + 1] = uint8_t(value >> 8);
      pixels[i + 2] = uint8_t(value >> 16);
    }
    return;
  }
  uint32_t pattern = value;
  if (bits == 4)
    pattern = (pattern & 0xF) * 0x11;
  if (bits <= 8)
    pattern = (pattern & 0xFF) * 0x101;
  if (bits <= 16)
    pattern = (pattern & 0xFFFF) * 0x10001;
  // Every byte, the tail of a block that is not a whole number of words
  // included.
  for (int i = 0; i < totalBytes; i++)
    pixels[i] = uint8_t(pattern >> (8 * (i & 3)));
}

sBitmapLevel sBitmap::Level(int index) const
{
  sVERIFY(kind != BK_COMPRESS && kind != BK_COMPOUND);
  sVERIFY(index >= 0 && index < mipLevels);
  int bits = kBits[kind];
  bool blocks = kind >= BK_DXT1 && kind <= BK_DXT5;
  sBitmapLevel level{pixels, width, height, 0, 0};
  for (int i = 0;; i++) {
    level.lineBytes = (level.width * bits + 7) / 8;
    level.bytes = level.height * level.lineBytes;
    if (blocks)
      level.lineBytes *= 4;  // a row of 4x4 blocks
    if (i == index)
      return level;
    level.pixels += level.bytes;
    level.width /= 2;
    level.height /= 2;
  }
}

int sBitmap::PaletteWords() const
{
  return PaletteWordsOf(kind);
}

// Every field from the record is checked before anything is allocated: the
// kind and sizes against their ranges, the sizes against each other and the
// palette and pixel bytes against the words that are left.
bool sBitmap::Read(sWordReader& in)
{
  uint32_t version = in.Word();
  bool framed = false;
  if (version == sClassCode::Bitmap) {
    framed = true;
    version = in.Word();
    if (version != 1)
      return false;
  }
  if (in.Failed() || version < 1 || version > 3)
    return false;

  uint32_t zero = in.Word();
  int newWidth = in.Int();
  int newHeight = in.Int();
  int newLineBytes = in.Int();
  int newKind = in.Int();
  int levels = 1, filterLevel = 16, filterSwitch = 0, paletteCount = 0;
  uint32_t recordTotal = 0, newCompound = 0, newFlags = 0;
  if (version == 1) {
    zero |= in.Word();
  } else {
    levels = in.Int();
    filterLevel = in.Int();
    filterSwitch = in.Int();
    recordTotal = in.Word();
    paletteCount = in.Int();
    uint32_t word11 = in.Word();
    if (version == 2)
      zero |= word11;
    else
      newCompound = word11;
    newFlags = in.Word();
    zero |= in.Word() | in.Word() | in.Word();
  }
  if (in.Failed() || zero != 0)
    return false;
  if (newKind < 0 || newKind >= BK_KIND_COUNT || newWidth < 0 || newWidth > kMaxSide || newHeight < 0 ||
      newHeight > kMaxSide || levels < 0 || levels > kMaxLevels)
    return false;
  if (mipLevels != 1 && !(IsPow2(newWidth) && IsPow2(newHeight)))
    return false;
  if (version == 1) {
    paletteCount = newKind == BK_INDEX8 ? 256 : newKind == BK_INDEX4 ? 16 : 0;
    recordTotal = uint32_t(newHeight) * uint32_t(newLineBytes < 0 ? 0 : newLineBytes);
  }

  // The sizes the record must agree with.
  int expectedTotal = 0, expectedLevels = 1;
  if (!ChainSize(newKind, newWidth, newHeight, levels, newCompound, &expectedTotal, &expectedLevels))
    return false;
  int expectedLine = (newWidth * kBits[newKind] + 7) / 8;
  if (newKind == BK_COMPRESS) {
    if (recordTotal < 8 || recordTotal > uint32_t(INT32_MAX) - 16)
      return false;
    expectedTotal = int(recordTotal);
  }
  // Lines are whole bytes and whole words: the records Write makes.
  if (recordTotal != uint32_t(expectedTotal) || newLineBytes != expectedLine || newLineBytes % 4 != 0 ||
      newWidth * kBits[newKind] % 8 != 0)
    return false;
  // Exactly the words of the kind's palette: so a record is written again
  // as long as it was read.
  int capacity = PaletteBytesOf(newKind) / 4;
  if (paletteCount != PaletteWordsOf(newKind))
    return false;
  size_t paddedPixels = RoundUp(recordTotal, 4);
  if (in.Remaining() / 4 < size_t(paletteCount) || in.Remaining() - 4 * size_t(paletteCount) < paddedPixels)
    return false;

  if (newKind == BK_COMPOUND)
    compound = newCompound;
  Create(newKind, newWidth, newHeight, levels);
  if (newKind == BK_COMPRESS) {
    if (pixels)
      sFreeMem(pixels);
    totalBytes = expectedTotal;
    pixels = static_cast<uint8_t*>(sALLOC(RoundUp(recordTotal, 4)));
    sVERIFY(pixels);
  }
  mipFilterLevel = filterLevel;
  mipFilterSwitch = filterSwitch;
  compound = newCompound;
  flags = newFlags;
  if (palette)
    std::memset(palette, 0, size_t(capacity) * 4);
  if (paletteCount > 0)
    in.Bytes(palette, size_t(paletteCount) * 4);
  if (totalBytes > 0)
    in.Bytes(pixels, size_t(totalBytes));
  in.Skip(paddedPixels - size_t(totalBytes));
  if (framed && in.Word() != kFrameEnd)
    return false;
  return in.Ok();
}

bool sBitmap::Write(sWordWriter& out)
{
  int count = PaletteWords();
  sVERIFY(count == 0 || palette);
  int line = width * kBits[kind] / 8;
  if (line != lineBytes || line % 4 != 0)
    return false;
  const uint32_t header[16] = {3,
                               0,
                               uint32_t(width),
                               uint32_t(height),
                               uint32_t(line),
                               uint32_t(kind),
                               uint32_t(mipLevels),
                               uint32_t(mipFilterLevel),
                               uint32_t(mipFilterSwitch),
                               uint32_t(totalBytes),
                               uint32_t(count),
                               compound,
                               flags,
                               0,
                               0,
                               0};
  for (uint32_t word : header)
    out.Word(word);
  if (count > 0)
    out.Bytes(palette, size_t(count) * 4);
  if (totalBytes > 0)
    out.Bytes(pixels, size_t(totalBytes));
  static const uint8_t padding[3] = {};
  out.Bytes(padding, RoundUp(uint32_t(totalBytes), 4) - uint32_t(totalBytes));
  return out.Ok();
}
