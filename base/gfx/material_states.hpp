#pragma once
// What a material draws on the fixed-function path: the translation of its
// shading mode, its blend and test flags and its texture layer words into
// the device states of its state buffer (the table is in the source).

#include <cstdint>

class sMaterial;
class sTexture;
class sStateList;

// Blend and test flags of a material.
enum sMaterialFlags : uint32_t {
  MF_BLEND = 0xC0003,        // the blending part (see the blend table)
  MF_CULLNONE = 0x8,
  MF_NOZWRITE = 0x10,
  MF_NOZTEST = 0x20,
  MF_NOALPHATEST = 0x40,
  MF_LIGHTMATERIAL = 0x80,   // lit with the material's colours
  MF_ALPHAREF96 = 0x400,     // alpha test reference 96 instead of 6
  MF_CULLCCW = 0x800,
  MF_UNLIT = 0x1000,         // no lighting (set on compiling without 0x80)
  MF_LIGHTVERTEX = 0x2000,   // lit, diffuse and ambient from the vertex colour
  MF_FOG = 0x4000,           // fogged when the view has fog
  MF_OWNFOG = 0x20000,       // in the material's own fog colour
};

// Texture layer words (one per texture slot).
enum sLayerWord : uint32_t {
  LW_MODE = 0x7,        // 4: the texture's first level only
  LW_SKIP = 0x8,        // the layer is not drawn
  LW_SET_SHIFT = 4,     // bits 4-5: the vertex coordinate set
  LW_LINEAR = 0x100,    // linear filtering, else point
  LW_CLAMP = 0x200,     // clamped coordinates, else repeated
};

// Appends the material's states: the head (alpha test, culling), the
// stages of its shading mode with their samplers, then depth, blending and
// lighting from its flags.
void sBuildMaterialStates(const sMaterial& material, sStateList& list);
// The texture a stage samples (null when the stage is unused or draws no
// texture).
sTexture* sStageTexture(const sMaterial& material, int stage);
// The fog colour of a fogged material by its blend: black where it adds,
// white where it multiplies, grey where it doubles, else the material's own
// colour with flag 0x20000 or the view's.
uint32_t sMaterialFogColour(const sMaterial& material, uint32_t viewColour);
