/*
 * Holds one block of pixels that the picture owns: Create allocates it, replacing an earlier one,
 * and the destructor frees it.
 */
#include "base/gfx/screen_picture.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

sScreenPicture::~sScreenPicture()
{
  if (pixels)
    sFreeMem(pixels);
}

uint32_t sScreenPicture::GetClass() const
{
  return sClassCode::Bitmap;
}

sSimpleObject* sScreenPicture::New() const
{
  return sNEW(sScreenPicture);
}

void sScreenPicture::Create(int newKind, int newWidth, int newHeight)
{
  sVERIFY(newKind == SPK_ARGB1555 || newKind == SPK_ARGB8888);
  sVERIFY(newWidth > 0 && newHeight > 0);
  // Calling Create again discards the old picture, so pointers into its pixels become invalid.
  // Rows follow each other without padding.
  if (pixels)
    sFreeMem(pixels);
  kind = newKind;
  width = newWidth;
  height = newHeight;
  lineBytes = width * (kind == SPK_ARGB8888 ? 4 : 2);
  pixels = static_cast<uint8_t*>(sALLOC(size_t(lineBytes) * size_t(height)));
  sVERIFY(pixels);
}
