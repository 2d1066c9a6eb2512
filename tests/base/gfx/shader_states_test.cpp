// The state lists of material layers: render, blend and texture words, the
// list limit, and the stage layer's coordinates at draw time.
#include "base/core/matrix.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/layer_states.hpp"
#include "base/gfx/material_layers.hpp"
#include "tests/support/harness.hpp"

#include <utility>
#include <vector>

using namespace platform::gpu;

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Copies the first count entries of the list's parallel index and value arrays. Comparing the
// vectors then checks order and length as well as content, so an extra, missing or swapped state
// fails a case.
Pairs PairsOf(const sLayerStates& list)
{
  Pairs pairs;
  for (int i = 0; i < list.count; i++)
    pairs.emplace_back(list.index[i], list.value[i]);
  return pairs;
}

uint32_t R(RenderState state)
{
  return sRenderStateIndex(state);
}

// The expected lists hold every pair the word adds, in the order it is added. The low digit shows
// how bits combine: 0x1 turns depth writes off, 0x2 makes the depth test CMP_ALWAYS, and 0x3 does
// both.
TEST(LayerStates, RenderWord)
{
  struct Case {
    uint32_t render;
    Pairs pairs;
    // Expected to be LLF_LIGHTING exactly where the list turns RS_LIGHTING on (0x2000, 0x3000 and
    // 0xF000). Codes 0 and 0x1000 set the state to 0, and 0x4000 leaves it out; all three give no
    // flag.
    uint32_t flags;
  } cases[] = {
      {0,
       {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_LESSEQUAL}, {R(RS_ZWRITEENABLE), 1}, {R(RS_CULLMODE), CULL_CW},
        {R(RS_ALPHATESTENABLE), 0}, {R(RS_FOGENABLE), 0}, {R(RS_LIGHTING), 0}},
       0},
      // Writes off, no culling, alpha greater than the reference, lighting
      // from the material.
      {0x1 | 0x10 | 0x100 | 0x2000,
       {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_LESSEQUAL}, {R(RS_ZWRITEENABLE), 0}, {R(RS_CULLMODE), CULL_NONE},
        {R(RS_ALPHATESTENABLE), 1}, {R(RS_ALPHAFUNC), CMP_GREATER}, {R(RS_ALPHAREF), 96}, {R(RS_FOGENABLE), 0},
        {R(RS_LIGHTING), 1}, {R(RS_DIFFUSEMATERIALSOURCE), MCS_MATERIAL}, {R(RS_AMBIENTMATERIALSOURCE), MCS_MATERIAL},
        {R(RS_SPECULARMATERIALSOURCE), MCS_MATERIAL}, {R(RS_EMISSIVEMATERIALSOURCE), MCS_MATERIAL}},
       LLF_LIGHTING},
      {0x2 | 0x20 | 0x200 | 0x3000,
       {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_ALWAYS}, {R(RS_ZWRITEENABLE), 1}, {R(RS_CULLMODE), CULL_CCW},
        {R(RS_ALPHATESTENABLE), 1}, {R(RS_ALPHAFUNC), CMP_LESS}, {R(RS_ALPHAREF), 96}, {R(RS_FOGENABLE), 0},
        {R(RS_LIGHTING), 1}, {R(RS_DIFFUSEMATERIALSOURCE), MCS_COLOR1}, {R(RS_AMBIENTMATERIALSOURCE), MCS_COLOR1},
        {R(RS_SPECULARMATERIALSOURCE), MCS_MATERIAL}, {R(RS_EMISSIVEMATERIALSOURCE), MCS_MATERIAL}},
       LLF_LIGHTING},
      {0xF000,
       {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_LESSEQUAL}, {R(RS_ZWRITEENABLE), 1}, {R(RS_CULLMODE), CULL_CW},
        {R(RS_ALPHATESTENABLE), 0}, {R(RS_FOGENABLE), 0}, {R(RS_LIGHTING), 1},
        {R(RS_DIFFUSEMATERIALSOURCE), MCS_COLOR1}, {R(RS_AMBIENTMATERIALSOURCE), MCS_MATERIAL},
        {R(RS_SPECULARMATERIALSOURCE), MCS_MATERIAL}, {R(RS_EMISSIVEMATERIALSOURCE), MCS_MATERIAL}},
       LLF_LIGHTING},
      // Culling and alpha test without a state, fog on, lighting left alone.
      {0x3 | 0x30 | 0x300 | 0x10000 | 0x4000,
       {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_ALWAYS}, {R(RS_ZWRITEENABLE), 0}, {R(RS_FOGENABLE), 1}},
       0},
      {0x1000, {{R(RS_ZENABLE), 1}, {R(RS_ZFUNC), CMP_LESSEQUAL}, {R(RS_ZWRITEENABLE), 1}, {R(RS_CULLMODE), CULL_CW},
                {R(RS_ALPHATESTENABLE), 0}, {R(RS_FOGENABLE), 0}, {R(RS_LIGHTING), 0}},
       0},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, because the words append their pairs.
    sLayerStates list;
    // The 96 is the alpha reference. It shows up as RS_ALPHAREF only in the cases that turn the
    // alpha test on.
    sAddRenderWord(list, c.render, 96);
    EXPECT_EQ(PairsOf(list), c.pairs) << std::hex << c.render;
    EXPECT_EQ(list.flags, c.flags) << std::hex << c.render;
  }
}

// The word's low byte is the source factor, the next byte the destination factor and the third the
// operation. 0x10302 splits into source 2 (BLEND_SRCALPHA), destination 3 (BLEND_INVSRCALPHA) and
// operation 1 (BLENDOP_ADD). With operation 0, as in 0x302, blending is off and the factors add no
// pairs.
TEST(LayerStates, BlendWord)
{
  struct Case {
    // An alphaBlend of 0xFFFFFFFF asks for no separate alpha blend. Other values are split like
    // the colour word: 0x50B0A is source 0x0A, destination 0x0B and operation 5.
    uint32_t blend, alphaBlend;
    Pairs pairs;
  } cases[] = {
      {0x302, 0xFFFFFFFF, {{R(RS_ALPHABLENDENABLE), 0}}},
      {0x10302, 0xFFFFFFFF,
       {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_SRCALPHA}, {R(RS_DESTBLEND), BLEND_INVSRCALPHA},
        {R(RS_BLENDOP), BLENDOP_ADD}, {R(RS_SEPARATEALPHABLENDENABLE), 0}}},
      // Separate alpha with the blend factor: the factor is set.
      {0x20109, 0x50B0A,
       {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_INVDESTCOLOR}, {R(RS_DESTBLEND), BLEND_ONE},
        {R(RS_BLENDOP), BLENDOP_SUBTRACT}, {R(RS_SEPARATEALPHABLENDENABLE), 1},
        {R(RS_SRCBLENDALPHA), BLEND_BLENDFACTOR}, {R(RS_DESTBLENDALPHA), BLEND_INVBLENDFACTOR},
        {R(RS_BLENDOPALPHA), BLENDOP_MAX}, {R(RS_BLENDFACTOR), 0x12345678}}},
      {0x30B00, 0xFFFFFFFF,
       {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_ZERO}, {R(RS_DESTBLEND), BLEND_INVBLENDFACTOR},
        {R(RS_BLENDOP), BLENDOP_REVSUBTRACT}, {R(RS_SEPARATEALPHABLENDENABLE), 0}, {R(RS_BLENDFACTOR), 0x12345678}}},
      // Unused codes and operations draw with one and add.
      {0x60F0C, 0xFFFFFFFF,
       {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_ONE}, {R(RS_DESTBLEND), BLEND_ONE},
        {R(RS_BLENDOP), BLENDOP_ADD}, {R(RS_SEPARATEALPHABLENDENABLE), 0}}},
  };
  for (const Case& c : cases) {
    sLayerStates list;
    // The last argument is the blend factor. RS_BLENDFACTOR is expected only if one of the words
    // uses it: the alpha word in the 0x20109 case, the colour word in 0x30B00.
    sAddBlendWord(list, c.blend, c.alphaBlend, 0x12345678);
    EXPECT_EQ(PairsOf(list), c.pairs) << std::hex << c.blend;
  }
}

// Each address mode takes two bits from the bottom up: 0x1 | 0x8 | 0x30 reads as u = 1 (clamp), v
// = 2 (mirror) and w = 3 (mirror once). Of the coordinate codes, 0x100, 0x200 and 0x300 raise
// flags 0x20, 0x40 and 0x80, while 0xD00 and 0xF00 raise none.
TEST(LayerStates, TextureWord)
{
  struct Case {
    uint32_t word;
    uint32_t u, v, w, mag, min, mip, flags;
  } cases[] = {
      {0, TADDRESS_WRAP, TADDRESS_WRAP, TADDRESS_WRAP, TEXF_LINEAR, TEXF_LINEAR, TEXF_LINEAR, LLF_COORDS0},
      {0x1 | 0x8 | 0x30 | 0x100000 | 0x300, TADDRESS_CLAMP, TADDRESS_MIRROR, TADDRESS_MIRRORONCE, TEXF_LINEAR,
       TEXF_LINEAR, TEXF_POINT, 0x80},
      {0x3 | 0x200000 | 0x200, TADDRESS_MIRRORONCE, TADDRESS_WRAP, TADDRESS_WRAP, TEXF_POINT, TEXF_POINT, TEXF_POINT,
       0x40},
      {0x300000 | 0xF00, TADDRESS_WRAP, TADDRESS_WRAP, TADDRESS_WRAP, TEXF_ANISOTROPIC, TEXF_ANISOTROPIC, TEXF_LINEAR,
       0},
      {0x1000000 | 0x100, TADDRESS_WRAP, TADDRESS_WRAP, TADDRESS_WRAP, TEXF_LINEAR, TEXF_LINEAR, TEXF_NONE, 0x20},
      {0x3000000 | 0xD00, TADDRESS_WRAP, TADDRESS_WRAP, TADDRESS_WRAP, TEXF_LINEAR, TEXF_LINEAR, TEXF_POINT, 0},
  };
  for (const Case& c : cases) {
    sLayerStates list;
    sAddTextureWord(list, 2, c.word);
    auto S = [](SamplerState state) { return sSamplerStateIndex(2, state); };
    // SAMP_MAXANISOTROPY is set to 4 in every case, also where no filter is anisotropic.
    Pairs expected = {{S(SAMP_ADDRESSU), c.u},   {S(SAMP_ADDRESSV), c.v},   {S(SAMP_ADDRESSW), c.w},
                      {S(SAMP_MAGFILTER), c.mag}, {S(SAMP_MINFILTER), c.min}, {S(SAMP_MIPFILTER), c.mip},
                      {S(SAMP_MAXANISOTROPY), 4}};
    EXPECT_EQ(PairsOf(list), expected) << std::hex << c.word;
    EXPECT_EQ(list.flags, c.flags) << std::hex << c.word;
  }
}

TEST(LayerStates, HoldAtMost256Pairs)
{
  sLayerStates list;
  for (int i = 0; i < sLayerStates::kMaxPairs; i++)
    list.Add(uint32_t(i), 1);
  // A full list must stop the program instead of writing behind its arrays.
  EXPECT_FATAL(list.Add(0, 0), "");
  sLayerStates other = list;
  EXPECT_TRUE(other == list);
  // One different value in the last slot is enough to make the lists unequal, so the comparison
  // has to reach the end.
  other.value[255] = 2;
  EXPECT_FALSE(other == list);
}

// Code 0xC00 selects the camera space position like 0xA00 but without a texture transform, so the
// coordinate source and the transform flag are checked separately.
TEST(LayerStates, StageCoordinatesAtDrawTime)
{
  struct Case {
    uint32_t word;
    uint32_t index, transform;
  } cases[] = {
      {0, 0, TTFF_DISABLE},
      {0x200, 2, TTFF_DISABLE},
      {0x800, TCI_CAMERASPACENORMAL, TTFF_COUNT2},
      {0x900, TCI_CAMERASPACEREFLECTIONVECTOR, TTFF_COUNT2},
      {0xA00, TCI_CAMERASPACEPOSITION, TTFF_COUNT2},
      {0xC00, TCI_CAMERASPACEPOSITION, TTFF_DISABLE},
      {0x1000 | 0x50000 | 0x100, 1, TTFF_COUNT2},
      {0x2000, 0, TTFF_COUNT2},
  };
  sFMatrix matrices[16];
  for (sFMatrix& m : matrices)
    m.Identity();
  int dummy[2];
  for (const Case& c : cases) {
    sForgetDeviceStates();
    // The pointer leads to plain ints, so it must be out of the table before anything treats it as
    // a texture. The last check of the loop sees that the call removed it.
    sStageTextures[3] = reinterpret_cast<sTexture*>(dummy);  // only compared, never used
    sMtrlStageLayer layer;
    // Only stage 1 gets the word. Stage 0 is read back as well, to show that it keeps coordinate
    // set 0.
    layer.texWord[1] = c.word;
    sApplyStageCoordinates(layer, matrices[0], matrices);
    EXPECT_EQ(GetDeviceState(sStageStateIndex(1, TSS_TEXCOORDINDEX)), c.index) << std::hex << c.word;
    EXPECT_EQ(GetDeviceState(sStageStateIndex(1, TSS_TEXTURETRANSFORMFLAGS)), c.transform) << std::hex << c.word;
    EXPECT_EQ(GetDeviceState(sStageStateIndex(0, TSS_TEXCOORDINDEX)), 0u);
    EXPECT_EQ(sStageTextures[3], nullptr);
  }
  // Leaves no states of the last case behind for later tests.
  sForgetDeviceStates();
}

}  // namespace
