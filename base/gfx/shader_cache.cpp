#include "base/gfx/shader_cache.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/shader_code.hpp"

#include <cstring>

using namespace platform::gpu;

struct sShaderCacheEntry {
  platform::gpu::PixelShader* shader;
  platform::gpu::Device* device;  // the device the shader was made on
  int shaderFlags;                // the shader flags when it was made
  uint32_t tokens[sShaderCode::kMaxTokens];
  int tokenCount;
  sLayerStates states;
  int useCount;  // 0: the slot is free
};

namespace {

constexpr int kMaxEntries = 256;
sShaderCacheEntry gEntries[kMaxEntries];

// The device shader of a finished stream; no shader without a device.
PixelShader* CreateShader(const uint32_t* tokens)
{
  if (!sGfx.device)
    return nullptr;
  PixelShader* shader = nullptr;
  Result result = sGfx.device->CreatePixelShader(tokens, &shader);
  if (Failed(result)) {
    sDPrintF("Pixel Shader Failed\n");
    sDX(result);
  }
  return shader;
}

bool Compiled(const sShaderCacheEntry& entry)
{
  return entry.shaderFlags == sGfx.shaderFlags && entry.device == sGfx.device;
}

}  // namespace

sShaderCacheEntry* sShaderCacheLookup(const sShaderCode& code)
{
  uint32_t tokens[sShaderCode::kMaxTokens];
  int count = code.Tokens(tokens);
  size_t bytes = size_t(count) * sizeof tokens[0];
  sShaderCacheEntry* free = nullptr;
  // Equal code with other states is another entry: the states are set
  // together with the shader. An entry of older shader flags is on its way
  // out and is not shared any more.
  for (sShaderCacheEntry& entry : gEntries) {
    if (entry.useCount == 0) {
      if (!free)
        free = &entry;
    } else if (entry.tokenCount == count && std::memcmp(entry.tokens, tokens, bytes) == 0 &&
               entry.states == code.states && Compiled(entry)) {
      entry.useCount++;
      return &entry;
    }
  }
  sVERIFYMSG(free, "shader cache full");
  free->shader = CreateShader(tokens);
  free->device = sGfx.device;
  free->shaderFlags = sGfx.shaderFlags;
  std::memcpy(free->tokens, tokens, bytes);
  free->tokenCount = count;
  free->states = code.states;
  free->useCount = 1;
  return free;
}

void sShaderCacheRelease(sShaderCacheEntry* entry)
{
  if (!entry)
    return;
  sVERIFY(entry->useCount > 0);
  if (--entry->useCount > 0)
    return;
  if (entry->shader)
    entry->shader->Release();
  entry->shader = nullptr;
  entry->device = nullptr;
}

bool sShaderCacheIsCompiled(const sShaderCacheEntry* entry)
{
  return entry && Compiled(*entry);
}

void sShaderCacheApply(const sShaderCacheEntry* entry)
{
  if (!sGfx.device)
    return;
  sDX(sGfx.device->SetPixelShader(entry ? entry->shader : nullptr));
  if (entry)
    entry->states.Apply();
}
