#pragma once
// The device-state cache: every render, texture-stage and sampler state the
// engine sets goes through it, so a state already on the device is never
// set again. A device creation or reset makes every state unknown.

#include "platform/gpu.hpp"

#include <cstdint>

class sMaterial;
class sTexture;

constexpr int kDeviceStateCount = 1024;
constexpr uint32_t kStateUnknown = 0xFFFFFFFF;

// The cache index of a state: 0-255 render states, 256 + 32 * stage + state
// texture-stage states, 512 + 16 * sampler + state sampler states.
constexpr uint32_t sRenderStateIndex(platform::gpu::RenderState state)
{
  return uint32_t(state);
}
constexpr uint32_t sStageStateIndex(int stage, platform::gpu::TextureStageState state)
{
  return 256 + 32 * uint32_t(stage) + uint32_t(state);
}
constexpr uint32_t sSamplerStateIndex(int sampler, platform::gpu::SamplerState state)
{
  return 512 + 16 * uint32_t(sampler) + uint32_t(state);
}

// Sets a state unless the cache holds the value already; a state that
// changes forgets the current state buffer (the material path replays its
// list and then names it current again).
void SetDeviceState(uint32_t index, uint32_t value);
// The cached value (kStateUnknown when not known).
uint32_t GetDeviceState(uint32_t index);
// Every state unknown, no stage textures, no current material or state
// buffer.
void sForgetDeviceStates();

// The renderer's material state: the material made current last and the
// textures of the four stages.
extern sMaterial* sCurrentMaterial;
extern sTexture* sStageTextures[4];
