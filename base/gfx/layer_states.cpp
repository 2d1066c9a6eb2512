/*
 * Packed material words become ordered lists of device state and value pairs, which can be
 * compared with one another and sent later in one pass. The sAdd functions only append to a list
 * and touch no device, so a list can be built ahead of drawing. A code that has no mapping often
 * appends nothing, and the device then keeps whatever that state held before. Fixed-function
 * texture coordinates stay out of the lists because they depend on the matrices of the current
 * view; sApplyStageCoordinates sends them directly at draw time.
 */
#include "base/gfx/layer_states.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/material_layers.hpp"

#include <cstring>

using namespace platform::gpu;

// Appends without looking for an earlier entry of the same state. A state added twice is sent
// twice, and the later value wins because Apply goes through the list in order.
void sLayerStates::Add(uint32_t stateIndex, uint32_t stateValue)
{
  sVERIFY(count < kMaxPairs);
  index[count] = stateIndex;
  value[count] = stateValue;
  count++;
}

bool sLayerStates::operator==(const sLayerStates& other) const
{
  // Only the first `count` entries are compared, since the arrays beyond them are never
  // initialized. The order of the pairs matters: the same states added in another order make an
  // unequal list.
  if (count != other.count || flags != other.flags)
    return false;
  size_t bytes = size_t(count) * sizeof index[0];
  return std::memcmp(index, other.index, bytes) == 0 && std::memcmp(value, other.value, bytes) == 0;
}

void sLayerStates::Apply() const
{
  for (int i = 0; i < count; i++)
    SetDeviceState(index[i], value[i]);
}

// ---------------------------------------------------------------- render word

void sAddRenderWord(sLayerStates& list, uint32_t render, uint8_t alphaRef)
{
  list.Add(sRenderStateIndex(RS_ZENABLE), 1);
  // Bit 2 lets every pixel pass instead of switching depth off, because the device writes no depth
  // while RS_ZENABLE is 0. Render 2 thus ignores the depth buffer but still fills it; render 3
  // does neither.
  list.Add(sRenderStateIndex(RS_ZFUNC), (render & 2) ? CMP_ALWAYS : CMP_LESSEQUAL);
  list.Add(sRenderStateIndex(RS_ZWRITEENABLE), (render & 1) ? 0 : 1);
  static const uint32_t kCull[3] = {CULL_CW, CULL_NONE, CULL_CCW};
  // Cull code 3 adds no state and so keeps the culling already set; the test also keeps the index
  // inside the three-entry table.
  if ((render & 0x30) != 0x30)
    list.Add(sRenderStateIndex(RS_CULLMODE), kCull[render >> 4 & 3]);
  switch (render & 0x300) {
  case 0: list.Add(sRenderStateIndex(RS_ALPHATESTENABLE), 0); break;
  case 0x100:
  case 0x200:
    list.Add(sRenderStateIndex(RS_ALPHATESTENABLE), 1);
    list.Add(sRenderStateIndex(RS_ALPHAFUNC), (render & 0x300) == 0x100 ? CMP_GREATER : CMP_LESS);
    list.Add(sRenderStateIndex(RS_ALPHAREF), alphaRef);
    break;
  default: break;
  }
  list.Add(sRenderStateIndex(RS_FOGENABLE), render >> 16 & 1);
  // Codes 0 and 1 turn lighting off, while 4 to 14 add nothing and leave it as it was.
  uint32_t lighting = render >> 12 & 0xF;
  if (lighting == 2 || lighting == 3 || lighting == 15) {
    list.Add(sRenderStateIndex(RS_LIGHTING), 1);
    // Code 2 takes both diffuse and ambient from the material, 3 takes both from the vertex
    // colour, and 15 takes diffuse from the vertex colour but ambient from the material.
    list.Add(sRenderStateIndex(RS_DIFFUSEMATERIALSOURCE), lighting == 2 ? MCS_MATERIAL : MCS_COLOR1);
    list.Add(sRenderStateIndex(RS_AMBIENTMATERIALSOURCE), lighting == 3 ? MCS_COLOR1 : MCS_MATERIAL);
    list.Add(sRenderStateIndex(RS_SPECULARMATERIALSOURCE), MCS_MATERIAL);
    list.Add(sRenderStateIndex(RS_EMISSIVEMATERIALSOURCE), MCS_MATERIAL);
    list.flags |= LLF_LIGHTING;
  } else if (lighting < 2) {
    list.Add(sRenderStateIndex(RS_LIGHTING), 0);
  }
}

// ---------------------------------------------------------------- blend word

namespace {

// Blend codes 0-11; the unused codes 12-15 blend with one, so that bad data
// draws instead of failing on the device.
uint32_t BlendOf(uint32_t code)
{
  static const uint32_t kBlend[12] = {BLEND_ZERO,         BLEND_ONE,           BLEND_SRCALPHA,    BLEND_INVSRCALPHA,
                                      BLEND_DESTALPHA,    BLEND_INVDESTALPHA,  BLEND_SRCCOLOR,    BLEND_INVSRCCOLOR,
                                      BLEND_DESTCOLOR,    BLEND_INVDESTCOLOR,  BLEND_BLENDFACTOR, BLEND_INVBLENDFACTOR};
  return code < 12 ? kBlend[code] : BLEND_ONE;
}

// Operations 1-5; the unused 0 and 6-15 add.
uint32_t BlendOpOf(uint32_t code)
{
  // Codes 1 to 5 are passed on unchanged, so they must stay equal to the device's own operation
  // values.
  return code >= 1 && code <= 5 ? code : BLENDOP_ADD;
}

// Source, destination and operation of a blend word; true when it uses
// the blend factor.
bool AddBlend(sLayerStates& list, uint32_t word, RenderState src, RenderState dest, RenderState op)
{
  // Example: 0x10302 has source code 2, destination code 3 and operation 1, which is ordinary
  // source alpha over inverse source alpha, added.
  uint32_t s = word & 0xF, d = word >> 8 & 0xF;
  list.Add(sRenderStateIndex(src), BlendOf(s));
  list.Add(sRenderStateIndex(dest), BlendOf(d));
  list.Add(sRenderStateIndex(op), BlendOpOf(word >> 16 & 0xF));
  return s == 10 || s == 11 || d == 10 || d == 11;
}

}  // namespace

void sAddBlendWord(sLayerStates& list, uint32_t blend, uint32_t alphaBlend, uint32_t blendFactor)
{
  // Operation 0 in the colour word means no blending at all; the alpha word is then ignored too.
  if ((blend & 0xF0000) == 0) {
    list.Add(sRenderStateIndex(RS_ALPHABLENDENABLE), 0);
    return;
  }
  list.Add(sRenderStateIndex(RS_ALPHABLENDENABLE), 1);
  bool factor = AddBlend(list, blend, RS_SRCBLEND, RS_DESTBLEND, RS_BLENDOP);
  if (alphaBlend == 0xFFFFFFFF) {
    list.Add(sRenderStateIndex(RS_SEPARATEALPHABLENDENABLE), 0);
  } else {
    list.Add(sRenderStateIndex(RS_SEPARATEALPHABLENDENABLE), 1);
    // The |= always makes the call; a short-circuiting || would skip the alpha states whenever the
    // colour word already used the factor.
    factor |= AddBlend(list, alphaBlend, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA, RS_BLENDOPALPHA);
  }
  // Added only when a blend code reads it, so lists that don't use the factor still compare equal
  // when their factors differ.
  if (factor)
    list.Add(sRenderStateIndex(RS_BLENDFACTOR), blendFactor);
}

// ---------------------------------------------------------------- texture word

void sAddTextureWord(sLayerStates& list, int stage, uint32_t word)
{
  static const uint32_t kAddress[4] = {TADDRESS_WRAP, TADDRESS_CLAMP, TADDRESS_MIRROR, TADDRESS_MIRRORONCE};
  list.Add(sSamplerStateIndex(stage, SAMP_ADDRESSU), kAddress[word & 3]);
  list.Add(sSamplerStateIndex(stage, SAMP_ADDRESSV), kAddress[word >> 2 & 3]);
  list.Add(sSamplerStateIndex(stage, SAMP_ADDRESSW), kAddress[word >> 4 & 3]);
  struct Filters {
    uint32_t mag, min, mip;
  };
  static const Filters kFilters[4] = {
      {TEXF_LINEAR, TEXF_LINEAR, TEXF_LINEAR},
      {TEXF_LINEAR, TEXF_LINEAR, TEXF_POINT},
      {TEXF_POINT, TEXF_POINT, TEXF_POINT},
      {TEXF_ANISOTROPIC, TEXF_ANISOTROPIC, TEXF_LINEAR},
  };
  Filters f = kFilters[word >> 20 & 3];
  // These bits override the mip filter from the table, and 0x2000000 wins when both are set.
  // TEXF_NONE samples the top level only.
  if (word & 0x2000000)
    f.mip = TEXF_POINT;
  else if (word & 0x1000000)
    f.mip = TEXF_NONE;
  list.Add(sSamplerStateIndex(stage, SAMP_MAGFILTER), f.mag);
  list.Add(sSamplerStateIndex(stage, SAMP_MINFILTER), f.min);
  list.Add(sSamplerStateIndex(stage, SAMP_MIPFILTER), f.mip);
  list.Add(sSamplerStateIndex(stage, SAMP_MAXANISOTROPY), 4);
  uint32_t source = word >> 8 & 0xF;
  // Source 2, for example, sets flag 0x40. Sources from 4 up are not plain coordinate sets and add
  // no flag.
  if (source < 4)
    list.flags |= LLF_COORDS0 << source;
}

void sAddShaderCoordinates(sLayerStates& list, int stage, uint32_t word)
{
  // Overwrites any coordinate set or generation mode that sApplyStageCoordinates left on this
  // stage.
  list.Add(sStageStateIndex(stage, TSS_TEXCOORDINDEX), uint32_t(stage));
  list.Add(sStageStateIndex(stage, TSS_TEXTURETRANSFORMFLAGS), (word & 0xF00) == 0xD00 ? TTFF_PROJECTED : TTFF_DISABLE);
}

// ---------------------------------------------------------------- draw time

void sApplyStageCoordinates(const sMtrlStageLayer& layer, const sFMatrix& view, const sFMatrix* textureMatrices)
{
  Device* device = sGfx.device;
  for (int stage = 0; stage < 2; stage++) {
    uint32_t word = layer.texWord[stage];
    uint32_t source = word & 0xF00;
    // Source 0 and the sources without a case fall back to coordinate set 0.
    uint32_t index = 0;
    bool used = false;
    sFMatrix m;
    m.Identity();
    switch (source) {
    case 0x100:
    case 0x200:
    case 0x300: index = source >> 8; break;
    case 0x800:
    case 0x900:
      // Normals and reflections of -1..1 onto 0..1.
      index = source == 0x800 ? TCI_CAMERASPACENORMAL : TCI_CAMERASPACEREFLECTIONVECTOR;
      // Row 3 holds the translation: x becomes 0.5 * x + 0.5, so -1 gives 0 and 1 gives 1.
      m.m[0][0] = 0.5f;
      m.m[1][1] = 0.5f;
      m.m[3][0] = 0.5f;
      m.m[3][1] = 0.5f;
      used = true;
      break;
    case 0xA00:
    case 0xB00:
      index = TCI_CAMERASPACEPOSITION;
      m = view;
      used = true;
      break;
    case 0xC00: index = TCI_CAMERASPACEPOSITION; break;
    default: break;
    }
    // Bits 16 to 19 pick one of the sixteen texture matrices, which is combined with the matrix
    // chosen above rather than replacing it.
    if (word & 0x1000) {
      sFMatrix product;
      product.Mul(m, textureMatrices[word >> 16 & 0xF]);
      m = product;
      used = true;
    }
    // Comes last so that it scales the finished coordinates, translation included. With source
    // 0x800, no texture matrix and a scale of 2, x becomes x + 1, which spreads -1..1 over 0..2.
    if (word & 0x2000) {
      for (auto& row : m.m)
        for (float& value : row)
          value *= layer.texScale[stage];
      used = true;
    }
    SetDeviceState(sStageStateIndex(stage, TSS_TEXCOORDINDEX), index);
    // Without a matrix the transform is disabled, so one left on the device by an earlier draw has
    // no effect.
    SetDeviceState(sStageStateIndex(stage, TSS_TEXTURETRANSFORMFLAGS), used ? TTFF_COUNT2 : TTFF_DISABLE);
    if (used && device) {
      Matrix out;
      // A raw copy: both matrix types must keep their floats in the same row order.
      std::memcpy(out.m, m.m, sizeof out.m);
      sDX(device->SetTransform(TransformType(TS_TEXTURE0 + stage), out));
    }
  }
  for (int stage = 2; stage < 4; stage++)
    if (sStageTextures[stage]) {
      // The bookkeeping entry is cleared together with the device's texture so that the two agree;
      // stages already empty cost no device call.
      sStageTextures[stage] = nullptr;
      if (device)
        sDX(device->SetTexture(uint32_t(stage), nullptr));
    }
}
