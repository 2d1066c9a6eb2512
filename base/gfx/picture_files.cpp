/*
 * Turns the bytes of picture files into bitmaps and back, in three layers. sLoadBitmp and
 * sBitmap::Save pick a format by the end of the name, the load and save functions move whole files
 * between storage and memory, and the read and encode functions work on byte buffers alone. Header
 * numbers are put together byte by byte, so their alignment and the host's byte order do not
 * matter. The loaders free the buffer from LoadPackFile once it is parsed, and the BMP and PIC
 * readers check the sizes of a header before they create the bitmap.
 */
#include "base/gfx/picture_files.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

// Pictures larger than this on a side are refused: far above any picture
// of the game, and it keeps a damaged size from asking for gigabytes.
constexpr int kMaxSide = 8192;

// The two codes bracket a single-bitmap record. sEncodeFramedBitmap writes them and sReadSclBitmap
// looks for them, so both must change together.
constexpr uint32_t kFrameStart = sMakeCode("BMAP");
constexpr uint32_t kFrameEnd = sMakeCode("bmap");

uint32_t Le16(const uint8_t* p)
{
  return uint32_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p)
{
  // Each byte is widened to unsigned before its shift; a promoted int shifted by 24 could run into
  // the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t Be16(const uint8_t* p)
{
  return uint32_t(p[0] << 8 | p[1]);
}

// The Put helpers append at the end of the vector, so the order of the calls is the layout of the
// file.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutBe16(std::vector<uint8_t>& out, uint32_t v)
{
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// The last four characters of a name, compared without regard to case.
bool HasExtension(const char* name, const char* extension)
{
  // A name shorter than four characters has no extension, and testing that first keeps the pointer
  // from going in front of the string.
  int length = sGetStringLen(name);
  return length >= 4 && sCmpStringI(name + length - 4, extension) == 0;
}

// The PIC reader's one message for every damaged file.
[[noreturn]] void PicError(const char* name)
{
  sFatal("sLoadBitmap() Error while loading .PIC, pic not compressed ?! use photoshop! %s", name);
}

// A bounded cursor over a PIC file: running past the end is the error.
struct PicCursor {
  const uint8_t* pos;
  const uint8_t* end;
  const char* name;
  uint8_t Byte()
  {
    if (pos >= end)
      PicError(name);
    return *pos++;
  }
  uint32_t Be16()
  {
    // The high byte is read in a statement of its own because C++ does not fix the order in which
    // the two operands of | are evaluated.
    uint32_t high = Byte();
    return high << 8 | Byte();
  }
};

// One line of one run-length coded channel group: `channels` bytes a value
// (3 for red-green-blue, 1 for alpha), written at byte offsets `place` of
// each 4-byte pixel.
void ReadRunLine(PicCursor& in, uint8_t* line, int width, int channels, const int* place)
{
  int x = 0;
  // Runs must add up to exactly the line's width; none may continue on the next line.
  while (x < width) {
    int c = in.Byte();
    bool raw = c < 128;
    // Three forms of the control byte: below 128 it announces c + 1 separate values (5 gives 6),
    // above 128 it repeats one value c - 127 times (129 gives 2, 255 gives 128), and 128 itself
    // takes the repeat count from the next two bytes.
    int count = raw ? c + 1 : c == 128 ? int(in.Be16()) : c - 127;
    // Tested before anything is stored, since the count comes from the file and would otherwise
    // write past the end of the line.
    if (count > width - x)
      PicError(in.name);
    uint8_t value[3] = {};
    for (int n = 0; n < count; n++, x++) {
      // A raw run fetches a new value for each pixel, a repeated run only for its first; the later
      // pixels reuse what is still in value.
      if (raw || n == 0)
        for (int k = 0; k < channels; k++)
          value[k] = in.Byte();
      for (int k = 0; k < channels; k++)
        line[4 * x + place[k]] = value[k];
    }
  }
}

}  // namespace

bool sReadBMP(const uint8_t* data, size_t size, sBitmap* bitmap, const char* name)
{
  // 54 bytes are the 14-byte file header and the 40-byte info header; all fixed fields read below
  // lie within them.
  if (size < 54)
    return false;
  sVERIFY(data[0] == 'B' && data[1] == 'M');
  sVERIFY(Le32(data + 30) == 0);
  sVERIFY(Le16(data + 26) == 1);
  uint32_t infoSize = Le32(data + 14);
  if (infoSize == 0)
    infoSize = 40;
  uint32_t depth = Le16(data + 28);
  uint32_t colours = Le32(data + 46);
  // A zero count stands for the full palette of the depth, so a 4-bit file gets 16 colours.
  if (colours == 0 && depth <= 8)
    colours = 1u << depth;
  // The offsets are kept in 64 bits so that large 32-bit values from the file cannot wrap round
  // and slip through the size check below.
  uint64_t paletteStart = 14 + uint64_t(infoSize);
  uint64_t dataOffset = Le32(data + 10);
  // An unexpected distance between palette and pixels is only reported. The pixels are still taken
  // from the stored offset, and the bounds are checked further down.
  if (paletteStart + 4 * uint64_t(colours) != dataOffset) {
    if (paletteStart + 4 * uint64_t(colours) + 1024 == dataOffset && depth == 24)
      sDPrintF("24Bit bmp with palette and corrupt header: %s\n", name);
    else if (paletteStart + 4 * uint64_t(colours) + 1024 == dataOffset && depth == 8)
      sDPrintF("8Bit bmp with corrupt header: %s\n", name);
    else
      sDPrintF("strange bitmap format: %s\n", name);
  }

  int width = int(Le32(data + 18));
  int32_t storedHeight = int32_t(Le32(data + 22));
  bool topDown = storedHeight < 0;
  // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart in 32 bits.
  int64_t height = topDown ? -int64_t(storedHeight) : storedHeight;
  sBitmapKind kind;
  if (depth == 1 || depth == 4 || depth == 8)
    kind = BK_INDEX8;
  else if (depth == 24)
    kind = BK_ARGB8888;
  else
    sFatal("sLoadBMP() unknown depth in file %s", name);
  if (width < 0 || width > kMaxSide || height > kMaxSide)
    return false;

  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
  // words or 16 bytes.
  uint64_t rowBytes = (uint64_t(width) * depth + 31) / 32 * 4;
  uint32_t entries = depth <= 8 ? (1u << depth) : 0;
  // The file may store fewer colours than the depth can index, but a larger count is cut to what a
  // pixel can address.
  if (colours < entries)
    entries = colours;
  // Palette and pixels must both lie inside the data. This has to come before Create and the
  // loops, which read without further checks.
  if (paletteStart + 4 * uint64_t(entries) > size || dataOffset + rowBytes * uint64_t(height) > size)
    return false;

  bitmap->Create(kind, width, int(height), 1);
  if (kind == BK_INDEX8) {
    // All 256 entries are set, so an index beyond the stored colours shows opaque black. The
    // file's fourth palette byte is ignored and alpha is forced to 255.
    for (uint32_t i = 0; i < 256; i++) {
      const uint8_t* p = data + paletteStart + 4 * i;
      bitmap->palette[i] = i < entries ? 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0] : 0xFF000000u;
    }
  }
  for (int64_t row = 0; row < height; row++) {
    const uint8_t* in = data + dataOffset + rowBytes * uint64_t(row);
    // A file with positive height starts with the bottom row, so of 10 rows stored row 0 goes to y
    // = 9.
    int y = int(topDown ? row : height - 1 - row);
    uint8_t* out = bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes);
    for (int x = 0; x < width; x++) {
      switch (depth) {
      case 1:
        // The leftmost pixel is the highest bit of its byte: x = 0 shifts by 7, x = 7 by 0.
        out[x] = uint8_t(in[x / 8] >> (7 - x % 8) & 1);
        break;
      case 4:
        // The left pixel of a pair is the high nibble here, the reverse of the engine's INDEX4
        // layout; each index gets a byte of its own anyway.
        out[x] = uint8_t(in[x / 2] >> (x & 1 ? 0 : 4) & 15);
        break;
      case 8:
        out[x] = in[x];
        break;
      default: {
        uint32_t pixel = 0xFF000000u | uint32_t(in[3 * x + 2]) << 16 | uint32_t(in[3 * x + 1]) << 8 | in[3 * x];
        std::memcpy(out + 4 * x, &pixel, 4);
        break;
      }
      }
    }
  }
  return true;
}

// The buffer is freed whether or not the data could be read, so a false result leaves nothing for
// the caller to release.
bool sLoadBMP(const char* name, sBitmap* bitmap)
{
  int size = 0;
  auto* data = static_cast<uint8_t*>(LoadPackFile(name, &size));
  if (!data)
    return false;
  bool ok = sReadBMP(data, size_t(size), bitmap, name);
  sFreeMem(data);
  return ok;
}

void sEncodeBMP(const sBitmap* bitmap, std::vector<uint8_t>& out)
{
  int bits, entries;
  switch (bitmap->kind) {
  case BK_ARGB8888:
  case BK_ABGR8888:
  case BK_RGB888:
    bits = 24, entries = 0;
    break;
  case BK_INDEX8:
  case BK_A8:
  case BK_I8:
    bits = 8, entries = 256;
    break;
  default:
    sFatal("sSaveBitmap() can not save format %d as .BMP", bitmap->kind);
  }
  // Rounded up to a multiple of 4 as the format wants: 5 pixels of 24 bits take 15 bytes and are
  // stored in 16.
  uint32_t rowBytes = (uint32_t(bits * bitmap->width / 8) + 3) & ~3u;
  uint32_t fileSize = 54 + 4 * uint32_t(entries) + rowBytes * uint32_t(bitmap->height);
  out.clear();
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, fileSize);
  // From here on the fields must keep this order: two reserved words, the offset of the pixels,
  // then the 40-byte info header starting with its own size.
  Put32(out, 0);
  Put32(out, 54 + 4 * uint32_t(entries));
  Put32(out, 40);
  Put32(out, uint32_t(bitmap->width));
  Put32(out, uint32_t(bitmap->height));
  Put16(out, 1);
  Put16(out, uint32_t(bits));
  // The first of these is the compression, which sReadBMP requires to be 0; the fifth is the
  // number of palette entries, the one it reads back at offset 46.
  for (uint32_t field : {0u, 0u, 0u, 0u, uint32_t(entries), 0u})
    Put32(out, field);
  for (int i = 0; i < entries; i++) {
    // Kinds without a palette get a grey ramp in which entry 128 is 0x808080, so the stored byte
    // shows as its own brightness.
    uint32_t c = bitmap->kind == BK_INDEX8 ? bitmap->palette[i] : uint32_t(i) * 0x010101u;
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c >> 16));
    out.push_back(0);
  }
  // The height was written as a positive number, which means rows from the bottom up.
  for (int y = bitmap->height - 1; y >= 0; y--) {
    const uint8_t* line = bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes);
    size_t start = out.size();
    for (int x = 0; x < bitmap->width; x++) {
      const uint8_t* p = line + size_t(x) * size_t(sBitsPerPixel(bitmap->kind) / 8);
      switch (bitmap->kind) {
      case BK_ARGB8888:
        out.insert(out.end(), {p[0], p[1], p[2]});
        break;
      case BK_ABGR8888:
      case BK_RGB888:
        out.insert(out.end(), {p[2], p[1], p[0]});
        break;
      default:
        out.push_back(p[0]);
        break;
      }
    }
    // Fills the row with zeros up to its padded length.
    out.resize(start + rowBytes, 0);
  }
  sVERIFY(out.size() == fileSize);
}

bool sSaveBitmap(const sBitmap* bitmap, const char* name)
{
  std::vector<uint8_t> file;
  sEncodeBMP(bitmap, file);
  return SaveFile(name, file.data(), file.size());
}

bool sReadPIC(const uint8_t* data, size_t size, sBitmap* bitmap, const char* name)
{
  // The cursor is bounded by the whole buffer, so truncated pixel data ends in PicError rather
  // than in a read past the end.
  PicCursor in{data, data + size, name};
  if (size < 104)
    PicError(name);
  static const uint8_t kMagic[4] = {0x53, 0x80, 0xF6, 0x34};
  if (std::memcmp(data, kMagic, 4) != 0 || std::memcmp(data + 88, "PICT", 4) != 0)
    PicError(name);
  int width = int(Be16(data + 92)), height = int(Be16(data + 94));
  if (width > kMaxSide || height > kMaxSide)
    PicError(name);
  // The channel packets follow the 104-byte header, four bytes each. Only red, green and blue
  // together (mask 0xE0), optionally followed by one alpha packet (0x10), are accepted, both with
  // 8 bits a channel.
  in.pos = data + 104;
  uint8_t chained = in.Byte(), packetSize = in.Byte(), type = in.Byte(), mask = in.Byte();
  if (packetSize != 8 || mask != 0xE0)
    PicError(name);
  bool alpha = chained != 0;
  if (alpha) {
    uint8_t chained2 = in.Byte(), size2 = in.Byte(), type2 = in.Byte(), mask2 = in.Byte();
    if (chained2 != 0 || size2 != 8 || mask2 != 0x10 || (type == 2 && type2 != 2))
      PicError(name);
  }

  // Every line takes at least one run of colours, or all its bytes.
  size_t lineBytes = type == 2 ? 4 : 3 * size_t(width);
  // Refuses a height the remaining bytes cannot hold before memory is asked for. The shortest run
  // is a control byte and three colours, so 480 run-length coded lines need at least 1920 bytes.
  if (size_t(in.end - in.pos) / (lineBytes ? lineBytes : 1) < size_t(height) && width > 0)
    PicError(name);
  bitmap->Create(BK_ARGB8888, width, height, 1);
  static const int kColour[3] = {2, 1, 0};  // red, green, blue into a 0xAARRGGBB word
  static const int kAlpha[1] = {3};
  for (int y = 0; y < height; y++) {
    uint8_t* line = bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes);
    // Alpha starts opaque, which is what a file without an alpha packet keeps.
    for (int x = 0; x < width; x++)
      line[4 * x + 3] = 255;
    if (type == 2) {
      ReadRunLine(in, line, width, 3, kColour);
      if (alpha)
        ReadRunLine(in, line, width, 1, kAlpha);
    } else {
      // Uncompressed lines hold the colours of the whole line first and its alpha values after
      // them, not four bytes a pixel.
      for (int x = 0; x < width; x++)
        for (int k = 0; k < 3; k++)
          line[4 * x + kColour[k]] = in.Byte();
      if (alpha)
        for (int x = 0; x < width; x++)
          line[4 * x + 3] = in.Byte();
    }
  }
  return true;
}

bool sLoadPIC(const char* name, sBitmap* bitmap)
{
  int size = 0;
  auto* data = static_cast<uint8_t*>(LoadPackFile(name, &size));
  if (!data) {
    sDPrintF("could not load .PIC bitmap %s", name);
    return false;
  }
  // The result needs no test: sReadPIC either returns true or ends in a fatal error.
  sReadPIC(data, size_t(size), bitmap, name);
  sFreeMem(data);
  return true;
}

void sEncodePIC(const sBitmap* bitmap, std::vector<uint8_t>& out)
{
  const sBitmap* argb = bitmap;
  sBitmap* expanded = nullptr;
  if (bitmap->kind != BK_ARGB8888) {
    // The temporary copy belongs to this function and is released at the end; the caller's bitmap
    // is not changed.
    expanded = sNEW(sBitmap);
    sVERIFY(expanded);
    expanded->Create(BK_ARGB8888, bitmap->width, bitmap->height, 1);
    expanded->ExpandToARGB(bitmap);
    argb = expanded;
  }
  out.assign({0x53, 0x80, 0xF6, 0x34, 0x40, 0x27, 0xAE, 0x14});
  static const char kComment[] = "saved on mars";
  out.insert(out.end(), kComment, kComment + sizeof kComment - 1);
  // Pads the comment text with zeros so that "PICT" lands at offset 88, where sReadPIC expects it.
  out.resize(88, 0);
  out.insert(out.end(), {'P', 'I', 'C', 'T'});
  PutBe16(out, uint32_t(argb->width));
  PutBe16(out, uint32_t(argb->height));
  out.insert(out.end(), {0x3F, 0x80, 0x00, 0x00});  // ratio 1.0
  PutBe16(out, 3);
  // After two bytes of padding come the two packets, colour chained to alpha. Their type 0 marks
  // uncompressed data, and they bring the header to the 112 bytes counted in the check below.
  out.insert(out.end(), {0, 0, 1, 8, 0, 0xE0, 0, 8, 0, 0x10});
  for (int y = 0; y < argb->height; y++) {
    const uint8_t* line = argb->pixels + size_t(y) * size_t(argb->lineBytes);
    for (int x = 0; x < argb->width; x++)
      out.insert(out.end(), {line[4 * x + 2], line[4 * x + 1], line[4 * x]});
    for (int x = 0; x < argb->width; x++)
      out.push_back(line[4 * x + 3]);
  }
  sVERIFY(out.size() == 112 + 4 * size_t(argb->width) * size_t(argb->height));
  if (expanded)
    expanded->Release();
}

bool sSavePIC(const sBitmap* bitmap, const char* name)
{
  std::vector<uint8_t> file;
  sEncodePIC(bitmap, file);
  return SaveFile(name, file.data(), file.size());
}

bool sEncodeFramedBitmap(sBitmap* bitmap, std::vector<uint8_t>& out)
{
  // The writer works in a buffer of fixed size, so room for the pixels and extra for the rest is
  // set aside first and cut to the written length afterwards.
  out.assign(size_t(bitmap->totalBytes) + 2048 * 4 + 16 * 4 + 16, 0);
  sWordWriter writer(out.data(), out.size());
  writer.Word(kFrameStart);
  bool ok = bitmap->Write(writer);
  writer.Word(kFrameEnd);
  out.resize(writer.Written());
  return ok && writer.Ok();
}

bool sReadSclBitmap(const uint8_t* data, size_t size, sBitmap* bitmap)
{
  sWordReader in(data, size);
  // Looks at the first word through a copy, so that the original reader still stands at the start
  // when the data turns out to be an object stream.
  sWordReader probe = in;
  if (probe.Word() == kFrameStart && probe.Ok()) {
    in.Word();
    return bitmap->Read(in) && in.Word() == kFrameEnd && in.Ok();
  }
  // The stream counts as read only if its root is the very bitmap passed in.
  return sBrokerInstance->ReadStream(in, bitmap) == bitmap;
}

bool sLoadBitmp(sBitmap* bitmap, const char* name)
{
  if (HasExtension(name, ".bmp"))
    return sLoadBMP(name, bitmap);
  if (HasExtension(name, ".pic"))
    return sLoadPIC(name, bitmap);
  if (HasExtension(name, ".scl")) {
    int size = 0;
    auto* data = static_cast<uint8_t*>(LoadPackFile(name, &size));
    if (!data)
      sFatal("sLoadBitmap(): could not load <%s>\n", name);
    bool ok = sReadSclBitmap(data, size_t(size), bitmap);
    sFreeMem(data);
    return ok;
  }
  int length = sGetStringLen(name);
  // Only the message depends on this test; either way the caller gets false, whereas Save treats
  // an unknown extension as fatal.
  if (length >= 4 && name[length - 4] == '.')
    sDPrintF("sLoadBitmp() unknown file format <%s>\n", name + length - 4);
  else
    sDPrintF("sLoadBitmp() no file format in filename <%s>\n", name);
  return false;
}

bool sBitmap::Save(const char* name)
{
  if (HasExtension(name, ".bmp"))
    return sSaveBitmap(this, name);
  if (HasExtension(name, ".scl"))
    return sBrokerInstance->SaveFile(name, this, totalBytes + 4096);
  if (HasExtension(name, ".pic"))
    return sSavePIC(this, name);
  // A raw dump is the pixel memory as it stands, with no header, so size and kind must be known to
  // whoever reads it.
  if (HasExtension(name, ".raw"))
    return SaveFile(name, pixels, size_t(totalBytes));
  sFatal("sLoadBitmp() unknown format %s", name);
}
