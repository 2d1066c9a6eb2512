#pragma once
// Shared pieces of the OpenGL device: the GL headers, the pixel-format
// table and the vertex layout of a flexible vertex format.

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/gpu.hpp"

#include <cstdint>

namespace platform::gpu::gl {

// How a device format is stored in GL. Compressed formats have a block
// size (bytes per 4x4 block) instead of bytes per pixel.
struct FormatInfo {
  Format format;
  GLenum internalFormat;
  GLenum uploadFormat;
  GLenum uploadType;
  int bytesPerPixel;
  int blockBytes;
  bool hasAlpha;
  bool renderable;  // may be a render target
  // Stored with an alpha channel the format lacks, which the device keeps
  // at one: the window layout of a format without alpha.
  bool alphaHeldAtOne = false;
};

// Null for a format that cannot be a texture or surface.
const FormatInfo* FindFormat(Format format);
// How the back buffer and the front image hold the format: where the
// window's own pixel layout can hold it, in that layout (a GL format the
// library picks to match the uploaded bytes, which are those of the
// window), so that the copy of the front image to the window is a plain
// copy of memory; else as FindFormat.
const FormatInfo* WindowFormat(Format format);
// Bytes of one row (of blocks for compressed formats) and of the whole
// level of a width x height image.
int RowBytes(const FormatInfo& info, uint32_t width);
int LevelBytes(const FormatInfo& info, uint32_t width, uint32_t height);
// The number of levels of a full chain down to 1x1 (levels 0 asks for it).
uint32_t FullLevelCount(uint32_t width, uint32_t height);

// Where each part of a vertex lies, in bytes from the vertex start; -1
// when absent.
struct VertexLayout {
  int stride = 0;
  bool pretransformed = false;
  int position = -1;
  int normal = -1;
  int diffuse = -1;
  int specular = -1;
  int texCount = 0;
  int tex[kMaxTextureStages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int texSize[kMaxTextureStages] = {};  // floats per set
};
VertexLayout LayoutOf(uint32_t fvf);

// Fixed vertex attribute slots of every generated program.
enum AttributeSlot : GLuint {
  ATTR_POSITION = 0,
  ATTR_NORMAL = 1,
  ATTR_DIFFUSE = 2,
  ATTR_SPECULAR = 3,
  ATTR_TEX0 = 4,  // ATTR_TEX0 + set
};

}  // namespace platform::gpu::gl
