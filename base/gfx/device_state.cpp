/*
 * Keeps the last value set for each state and passes only changes on to the device, so the table
 * must be forgotten whenever the device is created or reset, or a stale entry would suppress a
 * needed call.
 */
#include "base/gfx/device_state.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/state_buffer.hpp"

using namespace platform::gpu;

sMaterial* sCurrentMaterial = nullptr;
sTexture* sStageTextures[4] = {};

namespace {
// Zero-filled at start, which would pass for known values, so OpenDevice calls sForgetDeviceStates
// before it creates the device.
uint32_t gCache[kDeviceStateCount];
}  // namespace

void SetDeviceState(uint32_t index, uint32_t value)
{
  sVERIFY(index < uint32_t(kDeviceStateCount));
  if (gCache[index] == value)
    return;
  gCache[index] = value;
  // A state set from outside a material's list: the list of the current
  // state buffer no longer holds on the device.
  sCurrentStateBuffer = 0;
  sCount(STAT_SETOTHER);
  Device* device = sGfx.device;
  if (!device)
    return;
  // Index 293 is 256 + 32 * 1 + 5, so it reaches stage 1, state 5.
  if (index < 256)
    sDX(device->SetRenderState(RenderState(index), value));
  else if (index < 512)
    sDX(device->SetTextureStageState((index - 256) / 32, TextureStageState((index - 256) % 32), value));
  else
    sDX(device->SetSamplerState((index - 512) / 16, SamplerState((index - 512) % 16), value));
}

uint32_t GetDeviceState(uint32_t index)
{
  return index < uint32_t(kDeviceStateCount) ? gCache[index] : kStateUnknown;
}

void sForgetDeviceStates()
{
  for (uint32_t& word : gCache)
    word = kStateUnknown;
  for (sTexture*& texture : sStageTextures)
    texture = nullptr;
  sCurrentMaterial = nullptr;
  sCurrentStateBuffer = 0;
}
