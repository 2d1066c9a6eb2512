#include "base/gfx/material.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/texture.hpp"

using namespace platform::gpu;

sMaterial::~sMaterial()
{
  if (sCurrentMaterial == this)
    sCurrentMaterial = nullptr;
  for (sTexture*& texture : textures)
    sRelease(texture);
}

uint32_t sMaterial::GetClass() const
{
  return sClassCode::Material;
}

sSimpleObject* sMaterial::New() const
{
  return sNEW(sMaterial);
}

void sMaterial::SetTexture(int slot, sTexture* texture)
{
  sVERIFY(slot >= 0 && slot < 4);
  if (texture)
    texture->AddRef();
  sRelease(textures[slot]);
  textures[slot] = texture;
}

void sMaterial::Apply(sMaterial* material)
{
  if (material == sCurrentMaterial)
    return;
  sCount(STAT_SETMATERIAL);
  sCurrentMaterial = material;
  struct Default {
    uint32_t index, value;
  };
  static const Default kDefaults[] = {
      {sRenderStateIndex(RS_ZENABLE), 1},
      {sRenderStateIndex(RS_ZFUNC), CMP_LESSEQUAL},
      {sRenderStateIndex(RS_ZWRITEENABLE), 1},
      {sRenderStateIndex(RS_CULLMODE), CULL_CW},
      {sRenderStateIndex(RS_ALPHATESTENABLE), 0},
      {sRenderStateIndex(RS_FOGENABLE), 0},
      {sRenderStateIndex(RS_LIGHTING), 0},
      {sRenderStateIndex(RS_ALPHABLENDENABLE), 0},
      {sStageStateIndex(0, TSS_COLOROP), TOP_DISABLE},
      {sStageStateIndex(0, TSS_ALPHAOP), TOP_DISABLE},
  };
  for (const Default& d : kDefaults)
    SetDeviceState(d.index, d.value);
}
