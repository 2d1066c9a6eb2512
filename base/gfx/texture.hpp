#pragma once
// sTexture ('ETEX'), least form until the texture unit lands: a device
// texture with its size, kind and creation flags, the table of render
// targets that the device code walks at every creation and reset, and the
// screen texture of the background.

#include "base/core/simple_object.hpp"
#include "platform/gpu.hpp"

#include <cstdint>

class sScreenPicture;

// Creation flags.
enum sTextureFlags : uint32_t {
  TF_RENDERTARGET = 0x1,
  TF_ONELEVEL = 0x2,
  TF_OFFSCREEN = 0x4,
  TF_NODEPTH = 0x8,      // no clamp to the screen size, no depth surface when drawn into
  TF_SCREENSIZE = 0x10,  // takes the device size, also after every resize
  TF_QUIET = 0x20,
};

class sTexture : public sSimpleObject {
public:
  static constexpr int kMaxRenderTargets = 64;

  // Leaves its render-target slot and releases the device texture.
  ~sTexture() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;

  // Releases the device texture; its memory leaves "TexUsed".
  void ReleaseDevice();
  // A texture of the picture's size and kind with one level, holding its
  // pixels. False when the device refuses.
  bool CreateScreenTexture(const sScreenPicture& picture);

  platform::gpu::Texture* device = nullptr;
  int usage = 0;
  int width = 0, height = 0;
  int kind = 0;
  int mipLevels = 0;
  int byteSize = 0;
  uint32_t flags = 0;
  // The device format a render target was made with (0: the device's
  // render-target format), kept so that a re-creation keeps its alpha.
  platform::gpu::Format format = platform::gpu::FMT_UNKNOWN;
  // The texture's number while the frame's jobs are sorted (-1 unnumbered).
  int sortNumber = -1;
};

// Render targets in creation order; a slot is null when free.
extern sTexture* sRenderTargetSlots[sTexture::kMaxRenderTargets];

// The texture of stage 0..3 (null unsets it); set only when it differs from
// the stage's cached texture ("SetTexture").
void sSetStageTexture(int stage, sTexture* texture);
