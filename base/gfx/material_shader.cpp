// Stand-in until the shader unit lands: no material builds a pixel shader,
// so every material takes the fixed-function path.
#include "base/gfx/material.hpp"
#include "base/gfx/shader_cache.hpp"

void sMaterial::PrepareShader(sMaterial*) {}

sShaderCacheEntry* sShaderCacheLookup(const sShaderCode&)
{
  return nullptr;
}

void sShaderCacheRelease(sShaderCacheEntry*) {}

bool sShaderCacheIsCompiled(const sShaderCacheEntry*)
{
  return true;
}

void sShaderCacheApply(const sShaderCacheEntry*) {}
