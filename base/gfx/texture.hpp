#pragma once
// sTexture ('ETEX'): a device texture made from an sBitmap, which it may
// keep as its source, or a render target that views draw into. Bitmap
// kinds the device cannot sample are mapped to ones it can through a
// fallback table; a bitmap is converted to the texture's kind, size and
// mip count on upload. At most 64 render targets exist at a time; the
// device code re-creates them after every reset.

#include "base/core/simple_object.hpp"
#include "platform/gpu.hpp"

#include <cstdint>

class sBitmap;

// Creation flags.
enum sTextureFlags : uint32_t {
  TF_RENDERTARGET = 0x1,
  TF_ONELEVEL = 0x2,     // a plain texture of one level in the device's memory
  TF_OFFSCREEN = 0x4,    // an offscreen plain surface in system memory instead of a texture
  TF_NODEPTH = 0x8,      // no clamp to the screen size, no depth surface when drawn into
  TF_SCREENSIZE = 0x10,  // takes the device size, also after every resize
  TF_QUIET = 0x20,       // a failed creation gives false instead of being fatal
};

class sTexture : public sSimpleObject {
public:
  static constexpr int kMaxRenderTargets = 64;
  static constexpr int kNameSize = 32;

  // Leaves its render-target slot and releases the device objects and the
  // source bitmap.
  ~sTexture() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Marks itself and its source bitmap.
  void Mark() override;
  // The 'ETEX' record, versions 1 and 2. Reading makes no device texture:
  // the first use makes it from the source bitmap.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Releases the device texture (its memory leaves "TexUsed") and the
  // surface, leaves the render-target slot, clears size, kind, usage, mips,
  // byte size and flags, and releases the source bitmap.
  void ReleaseDevice();
  // A device texture of the bitmap's size (limited to the device), mip
  // count and kind (or the kind it falls back to), holding its pixels. A
  // bitmap whose width and height are both no power of two is first turned
  // into a 16x16 red one.
  void CreateFromBitmap(sBitmap* bitmap);
  // Holds the bitmap (one more reference) as the source, with its size,
  // kind and levels; the device texture is made from it at first use, so a
  // texture can be built and written without a device.
  void SetSource(sBitmap* bitmap);
  // Copies the bitmap into the device texture, converted to the texture's
  // kind, size and mip count; makes the texture when there is none.
  void Upload(sBitmap* bitmap);
  // A render target (or with TF_ONELEVEL a plain texture, with TF_OFFSCREEN
  // a system-memory surface) of the size, clamped as the flags say. False
  // for a failure with TF_QUIET; other failures are fatal.
  bool CreateRenderTarget(int width, int height, int mipLevels, uint32_t flags);
  // A new texture of a picture file (null when it does not load), keeping
  // the bitmap as its source when asked; named by the file name.
  static sTexture* Load(const char* name, bool keepSource);
  // The background's texture of a picture: one level, power-of-two sizes
  // unless the device takes any size.
  void CreateScreenTexture(sBitmap* bitmap);

  platform::gpu::Texture* device = nullptr;
  platform::gpu::Surface* surface = nullptr;  // TF_OFFSCREEN targets only
  int usage = 0;                              // 0 ordinary, 1 render target
  int width = 0, height = 0;
  int kind = 0;                               // sBitmapKind
  int mipLevels = 0;
  int byteSize = 0;                           // counted in "TexUsed"
  uint32_t recordWord = 0;                    // kept with the record, unused
  sBitmap* source = nullptr;                  // reference counted, may be null
  uint32_t flags = 0;
  char name[kNameSize] = {};
  // The device format a render target was made with (0: the device's
  // render-target format), kept so that a re-creation keeps its alpha.
  platform::gpu::Format format = platform::gpu::FMT_UNKNOWN;
  // The texture's number while the frame's jobs are sorted (-1 unnumbered).
  int sortNumber = -1;
};

// Render targets in creation order; a slot is null when free.
extern sTexture* sRenderTargetSlots[sTexture::kMaxRenderTargets];

// The device format of a bitmap kind; FMT_UNKNOWN for kinds without one
// and for numbers outside the kinds.
platform::gpu::Format sTextureFormatOf(int kind);
// Whether the device samples textures of the kind.
bool sTextureKindSupported(int kind);
// Sets the texture of stage 0..3 (null unsets it), making its device
// texture from the source bitmap first when it has none; the device is
// called only when the stage held another texture.
void sSetStageTexture(int stage, sTexture* texture);
// Whether the device takes DXT1, DXT3 and DXT5 textures.
bool sDeviceTakesDXT();
