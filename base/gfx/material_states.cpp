#include "base/gfx/material_states.hpp"

#include "base/gfx/device_state.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/state_buffer.hpp"

using namespace platform::gpu;

namespace {

// ---- shading modes: what the texture stages combine
//
// Stage s samples texture slot s with the coordinate set of its layer word.
// A stage whose texture is missing (or whose layer word skips it) ends the
// chain there; a material without the texture of stage 0 draws in its
// vertex colour (mode 1).
//
//  1  vertex colour only (untextured fills, particles' default)
//  2  texture only, vertex colour ignored (background, level pictures)
//  3  texture x vertex colour (sprites, fonts, plain blits; any mode not
//     listed draws as 3)
//  4  texture 0 x texture 1 x vertex colour (masked effect sprites)
//  5  texture 0 x vertex colour x texture 1 x 2: a shading picture looked
//     up by the first set, brightened by a detail picture of the second
//     (the menu's mountain)
//  11 the vertex colour in the texture's shape: its alpha x the vertex
//     alpha (the menu's text-entry frames)
//  21 texture + vertex colour: the picture lifted by the colour
//  22 texture 0 x vertex colour + texture 1 x vertex colour: two taps of
//     a blur, each weighted by the colour before they are summed, so that
//     the sum of two bright taps does not saturate before the weight
//     (stage 1's first argument is the device's default, the current colour)
//  23 texture x vertex colour x 2: the picture brightened
//  25 texture 0 and texture 1 cross-faded by vertex alpha (alpha 1 shows
//     texture 0), both with their own coordinates (landscape bands)
//  26 texture 0 and texture 1 cross-faded by vertex alpha (alpha 1 shows
//     texture 1) x vertex colour x texture 3 (the terrain in one pass: its
//     textures by the ground's steepness, shaded, times its lightmap;
//     without texture 3 the lightmap is left out)
struct Stage {
  uint8_t colourOp, colourArg1, colourArg2;
  uint8_t alphaOp, alphaArg1, alphaArg2;
  bool texture;  // samples its texture
};
constexpr int kMaxStages = 4;
struct Shading {
  int mode;
  Stage stage[kMaxStages];
};

constexpr Stage kDiffuse{TOP_SELECTARG1, ARG_DIFFUSE, ARG_DIFFUSE, TOP_SELECTARG1, ARG_DIFFUSE, ARG_DIFFUSE, false};
constexpr Stage kTexture{TOP_SELECTARG1, ARG_TEXTURE, ARG_DIFFUSE, TOP_SELECTARG1, ARG_TEXTURE, ARG_DIFFUSE, true};
constexpr Stage kModulate{TOP_MODULATE, ARG_TEXTURE, ARG_DIFFUSE, TOP_MODULATE, ARG_TEXTURE, ARG_DIFFUSE, true};
// The texture times what the stages before made.
constexpr Stage kModulateCurrent{TOP_MODULATE, ARG_TEXTURE, ARG_CURRENT, TOP_MODULATE, ARG_TEXTURE, ARG_CURRENT, true};

const Shading kShadings[] = {
    {1, {kDiffuse}},
    {2, {kTexture}},
    {3, {kModulate}},
    {4, {kModulate, kModulateCurrent}},
    {5,
     {kModulate,
      {TOP_MODULATE2X, ARG_TEXTURE, ARG_CURRENT, TOP_MODULATE, ARG_TEXTURE, ARG_CURRENT, true}}},
    {11, {{TOP_SELECTARG1, ARG_DIFFUSE, ARG_TEXTURE, TOP_MODULATE, ARG_TEXTURE, ARG_DIFFUSE, true}}},
    {21, {{TOP_ADD, ARG_TEXTURE, ARG_DIFFUSE, TOP_MODULATE, ARG_TEXTURE, ARG_DIFFUSE, true}}},
    {22,
     {kModulate, {TOP_MULTIPLYADD, ARG_TEXTURE, ARG_DIFFUSE, TOP_MULTIPLYADD, ARG_TEXTURE, ARG_DIFFUSE, true}}},
    {23, {{TOP_MODULATE2X, ARG_TEXTURE, ARG_DIFFUSE, TOP_MODULATE, ARG_TEXTURE, ARG_DIFFUSE, true}}},
    {25,
     {kTexture,
      {TOP_BLENDDIFFUSEALPHA, ARG_CURRENT, ARG_TEXTURE, TOP_BLENDDIFFUSEALPHA, ARG_CURRENT, ARG_TEXTURE, true}}},
    {26,
     {kTexture,
      {TOP_BLENDDIFFUSEALPHA, ARG_TEXTURE, ARG_CURRENT, TOP_BLENDDIFFUSEALPHA, ARG_TEXTURE, ARG_CURRENT, true},
      {TOP_MODULATE, ARG_CURRENT, ARG_DIFFUSE, TOP_MODULATE, ARG_CURRENT, ARG_DIFFUSE, false},
      kModulateCurrent}},
};
constexpr int kModulateRow = 2;
const Shading kUntextured{1, {kDiffuse}};

// ---- blend: flags & 0xC0003 (destination d, source s, source alpha a)
//
//  0        opaque: s
//  1        alpha blend: s a + d (1 - a) (sprites, fonts, bands)
//  2        additive: s a + d (fonts, glow effects)
//  3        multiply: d s (shadows)
//  0x40000  alpha blend as 1 (menu sprites)
//  0x40001  modulate twice: 2 d s, grey keeps d (brightness fills)
//  0x40002  opaque as 0: the first taps of a blur pass
//  0x40003  plain add: s + d, the further taps of a blur pass
//  0x80000  the scene laid over a glow: s s + d (1 - d), the target's alpha
//           kept. The scene's own contrast deepens while the glow adds the
//           most light where it is middling, at the rims of bright areas:
//           bright parts brighten, and dark things in bright surroundings
//           take a soft light that softens their edges (the compositor's
//           last pass; an opaque copy would cover the glow)
//  0x80001  added by the target's alpha: s d.alpha + d
//  0x80003  multiply as 3, the target's alpha kept
//  others   opaque
struct BlendRow {
  uint32_t key;
  uint32_t source, dest;  // 0: blending off
  bool keepAlpha;
};
const BlendRow kBlends[] = {
    {0x1, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false},     {0x2, BLEND_SRCALPHA, BLEND_ONE, false},
    {0x3, BLEND_ZERO, BLEND_SRCCOLOR, false},            {0x40000, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false},
    {0x40001, BLEND_DESTCOLOR, BLEND_SRCCOLOR, false},   {0x40003, BLEND_ONE, BLEND_ONE, false},
    {0x80000, BLEND_SRCCOLOR, BLEND_INVDESTCOLOR, true}, {0x80001, BLEND_DESTALPHA, BLEND_ONE, false},
    {0x80003, BLEND_ZERO, BLEND_SRCCOLOR, true},
};
const BlendRow kOpaque{0, 0, 0, false};

const BlendRow& BlendOf(uint32_t flags)
{
  for (const BlendRow& row : kBlends)
    if (row.key == (flags & MF_BLEND))
      return row;
  return kOpaque;
}

const Shading& ShadingOf(int mode)
{
  for (const Shading& row : kShadings)
    if (row.mode == mode)
      return row;
  return kShadings[kModulateRow];
}

bool HasLayer(const sMaterial& m, int slot)
{
  return m.textures[slot] && !(m.texParam[slot] & LW_SKIP);
}

// The row that draws and how many of its stages are used.
int UsedStages(const sMaterial& m, const Shading*& row)
{
  row = &ShadingOf(m.shadingMode);
  if (row->stage[0].texture && !HasLayer(m, 0))
    row = &kUntextured;
  int stages = 0;
  while (stages < kMaxStages && row->stage[stages].colourOp && (!row->stage[stages].texture || HasLayer(m, stages)))
    stages++;
  return stages;
}

void AddSampler(sStateList& list, int stage, uint32_t word)
{
  uint32_t address = (word & LW_CLAMP) ? TADDRESS_CLAMP : TADDRESS_WRAP;
  uint32_t filter = (word & LW_LINEAR) ? TEXF_LINEAR : TEXF_POINT;
  uint32_t mip = (word & LW_MODE) == 4 ? TEXF_NONE : filter;
  list.Add(sStageStateIndex(stage, TSS_TEXCOORDINDEX), (word >> LW_SET_SHIFT) & 3);
  list.Add(sStageStateIndex(stage, TSS_TEXTURETRANSFORMFLAGS), TTFF_DISABLE);
  list.Add(sSamplerStateIndex(stage, SAMP_ADDRESSU), address);
  list.Add(sSamplerStateIndex(stage, SAMP_ADDRESSV), address);
  list.Add(sSamplerStateIndex(stage, SAMP_MAGFILTER), filter);
  list.Add(sSamplerStateIndex(stage, SAMP_MINFILTER), filter);
  list.Add(sSamplerStateIndex(stage, SAMP_MIPFILTER), mip);
}

}  // namespace

void sBuildMaterialStates(const sMaterial& m, sStateList& list)
{
  uint32_t f = m.flags;
  list.Add(sRenderStateIndex(RS_ALPHAFUNC), CMP_GREATER);
  list.Add(sRenderStateIndex(RS_ALPHAREF), (f & MF_ALPHAREF96) ? 96 : 6);
  list.Add(sRenderStateIndex(RS_ALPHATESTENABLE), (f & MF_NOALPHATEST) ? 0 : 1);
  list.Add(sRenderStateIndex(RS_CULLMODE), (f & MF_CULLNONE) ? CULL_NONE : (f & MF_CULLCCW) ? CULL_CCW : CULL_CW);

  const Shading* row;
  int stages = UsedStages(m, row);
  for (int s = 0; s < stages; s++) {
    const Stage& st = row->stage[s];
    list.Add(sStageStateIndex(s, TSS_COLOROP), st.colourOp);
    list.Add(sStageStateIndex(s, TSS_COLORARG1), st.colourArg1);
    list.Add(sStageStateIndex(s, TSS_COLORARG2), st.colourArg2);
    list.Add(sStageStateIndex(s, TSS_ALPHAOP), st.alphaOp);
    list.Add(sStageStateIndex(s, TSS_ALPHAARG1), st.alphaArg1);
    list.Add(sStageStateIndex(s, TSS_ALPHAARG2), st.alphaArg2);
    if (st.texture)
      AddSampler(list, s, m.texParam[s]);
  }
  list.Add(sStageStateIndex(stages, TSS_COLOROP), TOP_DISABLE);
  list.Add(sStageStateIndex(stages, TSS_ALPHAOP), TOP_DISABLE);

  list.Add(sRenderStateIndex(RS_ZENABLE), 1);
  list.Add(sRenderStateIndex(RS_ZFUNC), (f & MF_NOZTEST) ? CMP_ALWAYS : CMP_LESSEQUAL);
  list.Add(sRenderStateIndex(RS_ZWRITEENABLE), (f & MF_NOZWRITE) ? 0 : 1);

  const BlendRow& blend = BlendOf(f);
  list.Add(sRenderStateIndex(RS_ALPHABLENDENABLE), blend.source ? 1 : 0);
  if (blend.source) {
    list.Add(sRenderStateIndex(RS_SRCBLEND), blend.source);
    list.Add(sRenderStateIndex(RS_DESTBLEND), blend.dest);
    list.Add(sRenderStateIndex(RS_BLENDOP), BLENDOP_ADD);
    list.Add(sRenderStateIndex(RS_SEPARATEALPHABLENDENABLE), 0);
  }
  list.Add(sRenderStateIndex(RS_COLORWRITEENABLE), blend.keepAlpha ? 0x7 : 0xF);

  bool lit = (f & MF_LIGHTMATERIAL) && !(f & MF_UNLIT);
  list.Add(sRenderStateIndex(RS_LIGHTING), lit ? 1 : 0);
  if (lit) {
    uint32_t source = (f & MF_LIGHTVERTEX) ? MCS_COLOR1 : MCS_MATERIAL;
    list.Add(sRenderStateIndex(RS_DIFFUSEMATERIALSOURCE), source);
    list.Add(sRenderStateIndex(RS_AMBIENTMATERIALSOURCE), source);
    list.Add(sRenderStateIndex(RS_SPECULARMATERIALSOURCE), MCS_MATERIAL);
    list.Add(sRenderStateIndex(RS_EMISSIVEMATERIALSOURCE), MCS_MATERIAL);
  }
}

sTexture* sStageTexture(const sMaterial& m, int stage)
{
  const Shading* row;
  int stages = UsedStages(m, row);
  return stage < stages && row->stage[stage].texture ? m.textures[stage] : nullptr;
}

uint32_t sMaterialFogColour(const sMaterial& m, uint32_t viewColour)
{
  switch (m.flags & MF_BLEND) {
  case 0x2: return 0xFF000000;
  case 0x3: return 0xFFFFFFFF;
  case 0x40001: return 0xFF808080;
  default: return (m.flags & MF_OWNFOG) ? m.fogColour : viewColour;
  }
}
