#include "platform/gl/gl_common.hpp"

#include <cstddef>

namespace platform::gpu {

int VertexSize(uint32_t fvf)
{
  return gl::LayoutOf(fvf).stride;
}

namespace gl {

namespace {

// Every format the device can hold. The 16- and 32-bit layouts are the
// little-endian words of the device formats, so the bytes upload as they are.
const FormatInfo kFormats[] = {
    {FMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, true, true},
    {FMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, false, true},
    {FMT_R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0, false, true},
    {FMT_X1R5G5B5, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, false, true},
    {FMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, true, true},
    {FMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0, true, true},
    {FMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 8, true, false},
    {FMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16, true, false},
    {FMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16, true, false},
};

// The 32-bit formats in the window's layout. An unsized internal format
// lets the library store the bytes as they are uploaded, which is the
// order of the window's pixels.
const FormatInfo kWindowFormats[] = {
    {FMT_A8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, true, true},
    {FMT_X8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, false, true, true},
};

template <size_t N>
const FormatInfo* FindIn(const FormatInfo (&table)[N], Format format)
{
  for (const FormatInfo& info : table)
    if (info.format == format)
      return &info;
  return nullptr;
}

}  // namespace

const FormatInfo* FindFormat(Format format)
{
  return FindIn(kFormats, format);
}

const FormatInfo* WindowFormat(Format format)
{
  const FormatInfo* info = FindIn(kWindowFormats, format);
  return info ? info : FindFormat(format);
}

int RowBytes(const FormatInfo& info, uint32_t width)
{
  if (info.blockBytes)
    return int((width + 3) / 4) * info.blockBytes;
  return int(width) * info.bytesPerPixel;
}

int LevelBytes(const FormatInfo& info, uint32_t width, uint32_t height)
{
  uint32_t rows = info.blockBytes ? (height + 3) / 4 : height;
  return RowBytes(info, width) * int(rows);
}

uint32_t FullLevelCount(uint32_t width, uint32_t height)
{
  uint32_t levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    levels++;
  }
  return levels;
}

VertexLayout LayoutOf(uint32_t fvf)
{
  VertexLayout layout;
  int offset = 0;
  if ((fvf & FVF_POSITION_MASK) == FVF_XYZRHW) {
    layout.pretransformed = true;
    layout.position = offset;
    offset += 16;
  } else if ((fvf & FVF_POSITION_MASK) == FVF_XYZ) {
    layout.position = offset;
    offset += 12;
  }
  if (fvf & FVF_NORMAL) {
    layout.normal = offset;
    offset += 12;
  }
  if (fvf & FVF_PSIZE)
    offset += 4;
  if (fvf & FVF_DIFFUSE) {
    layout.diffuse = offset;
    offset += 4;
  }
  if (fvf & FVF_SPECULAR) {
    layout.specular = offset;
    offset += 4;
  }
  int sets = int((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT);
  if (sets > kMaxTextureStages)
    sets = kMaxTextureStages;
  layout.texCount = sets;
  // Bits 16 + 2i: 0 two floats, 1 three, 2 four, 3 one.
  static constexpr int kSetFloats[4] = {2, 3, 4, 1};
  for (int i = 0; i < sets; i++) {
    int floats = kSetFloats[(fvf >> (16 + 2 * i)) & 3];
    layout.tex[i] = offset;
    layout.texSize[i] = floats;
    offset += floats * 4;
  }
  layout.stride = offset;
  return layout;
}

}  // namespace gl
}  // namespace platform::gpu
