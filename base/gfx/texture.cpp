#include "base/gfx/texture.hpp"

#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/core/debug.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/screen_picture.hpp"

#include <cstring>

using namespace platform::gpu;

sTexture* sRenderTargetSlots[sTexture::kMaxRenderTargets] = {};

sTexture::~sTexture()
{
  for (sTexture*& slot : sRenderTargetSlots)
    if (slot == this)
      slot = nullptr;
  ReleaseDevice();
}

uint32_t sTexture::GetClass() const
{
  return sClassCode::Texture;
}

sSimpleObject* sTexture::New() const
{
  return sNEW(sTexture);
}

void sTexture::ReleaseDevice()
{
  if (device) {
    device->Release();
    device = nullptr;
  }
  sTotals.textureBytes -= byteSize;
  byteSize = 0;
}

bool sTexture::CreateScreenTexture(const sScreenPicture& picture)
{
  ReleaseDevice();
  Format format = picture.kind == 5 ? FMT_A8R8G8B8 : FMT_A1R5G5B5;
  if (!sGfx.device || Failed(sGfx.device->CreateTexture(uint32_t(picture.width), uint32_t(picture.height), 1, 0,
                                                        format, POOL_MANAGED, &device))) {
    device = nullptr;
    return false;
  }
  LockedRect locked{};
  sDX(device->LockRect(0, locked, nullptr, 0));
  for (int row = 0; row < picture.height; row++)
    std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                picture.pixels + size_t(row) * size_t(picture.lineBytes), size_t(picture.lineBytes));
  sDX(device->UnlockRect(0));
  width = picture.width;
  height = picture.height;
  kind = picture.kind;
  mipLevels = 1;
  byteSize = picture.lineBytes * picture.height;
  sTotals.textureBytes += byteSize;
  sCount(STAT_CREATETEX);
  return true;
}

void sSetStageTexture(int stage, sTexture* texture)
{
  sVERIFY(stage >= 0 && stage < 4);
  if (sStageTextures[stage] == texture)
    return;
  sStageTextures[stage] = texture;
  sCount(STAT_SETTEXTURE);
  if (sGfx.device)
    sDX(sGfx.device->SetTexture(uint32_t(stage), texture ? texture->device : nullptr));
}
