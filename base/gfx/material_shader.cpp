#include "base/gfx/material_shader.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/shader_cache.hpp"
#include "base/gfx/shader_code.hpp"

#include <cstring>

using namespace platform::gpu;

// Stage operation codes (the low six bits of each stage operation byte;
// the top two bits are not used). `cur` is the diffuse colour v0 on stage
// 0 and r0 on stage 1, t the stage's texture; colour operations write
// r0.xyz, alpha operations r0.w.
//
//   code  result               instructions
//   0     cur                  mov
//   1     t                    mov
//   2     diffuse              mov d, v0
//   3     cur * t              mul
//   4     2 * cur * t          mul, then add d, d, d (saturated)
//   5     cur + t              add_sat
//   6     cur - t              sub_sat
//   7     mix(cur, t, t.a)     lrp d, t.wwww, t, cur
//   8     mix(cur, t, v0.a)    lrp d, v0.wwww, t, cur
//   9     cur * t + specular   mad_sat d, cur, t, v1
//   10-63 as 0

namespace {

constexpr uint32_t Instruction(uint32_t opcode, int parameters)
{
  return opcode | uint32_t(parameters) << kShaderLengthShift;
}

constexpr uint32_t kR0 = ShaderParam(SPR_TEMP, 0);
constexpr uint32_t kV0 = ShaderParam(SPR_INPUT, 0);
constexpr uint32_t kV1 = ShaderParam(SPR_INPUT, 1);

uint32_t Src(uint32_t reg)
{
  return reg | kSwizzleIdentity;
}

void StageOperation(sShaderCode& code, int stage, uint32_t op, uint32_t mask)
{
  uint32_t cur = Src(stage == 0 ? kV0 : kR0);
  uint32_t t = Src(ShaderParam(SPR_TEXTURE, uint32_t(stage)));
  uint32_t d = kR0 | mask;
  op &= 0x3F;
  if (op == 1 || (op >= 3 && op <= 9))
    code.SampleTexture(stage);
  switch (op) {
  case 1: code.EmitAlu(Instruction(SIO_MOV, 2), d, t); break;
  case 2: code.EmitAlu(Instruction(SIO_MOV, 2), d, Src(kV0)); break;
  case 3: code.EmitAlu(Instruction(SIO_MUL, 3), d, cur, t); break;
  case 4:
    code.EmitAlu(Instruction(SIO_MUL, 3), d, cur, t);
    code.EmitAlu(Instruction(SIO_ADD, 3), d | PSMOD_SATURATE, Src(kR0), Src(kR0));
    break;
  case 5: code.EmitAlu(Instruction(SIO_ADD, 3), d | PSMOD_SATURATE, cur, t); break;
  case 6: code.EmitAlu(Instruction(SIO_SUB, 3), d | PSMOD_SATURATE, cur, t); break;
  case 7: code.EmitAlu(Instruction(SIO_LRP, 4), d, (t & ~(0xFFu << kSwizzleShift)) | kSwizzleW, t, cur); break;
  case 8: code.EmitAlu(Instruction(SIO_LRP, 4), d, kV0 | kSwizzleW, t, cur); break;
  case 9: code.EmitAlu(Instruction(SIO_MAD, 4), d | PSMOD_SATURATE, cur, t, Src(kV1)); break;
  default: code.EmitAlu(Instruction(SIO_MOV, 2), d, cur); break;
  }
}

// Packed 0xAARRGGBB as four floats.
void ColourOf(uint32_t packed, float out[4])
{
  out[0] = float(packed >> 16 & 0xFF) / 255.0f;
  out[1] = float(packed >> 8 & 0xFF) / 255.0f;
  out[2] = float(packed & 0xFF) / 255.0f;
  out[3] = float(packed >> 24) / 255.0f;
}

}  // namespace

void sTranslateStageLayer(sShaderCode& code, sMtrlStageLayer& layer)
{
  layer.translation = 0;
  bool second = layer.StageOneUsed();
  int stages = second ? 2 : 1;
  for (int stage = 0; stage < stages; stage++) {
    StageOperation(code, stage, layer.stageOps >> (8 * stage), kWriteXYZ);
    StageOperation(code, stage, layer.stageOps >> (16 + 8 * stage), kWriteW);
  }
  sLayerStates& states = code.states;
  sAddRenderWord(states, layer.render, layer.alphaRef);
  sAddBlendWord(states, layer.blend, layer.alphaBlend, layer.blendFactor);
  for (int stage = 0; stage < stages; stage++)
    sAddTextureWord(states, stage, layer.texWord[stage]);
  states.Add(sStageStateIndex(stages, TSS_COLOROP), TOP_DISABLE);
  states.Add(sStageStateIndex(stages, TSS_ALPHAOP), TOP_DISABLE);
}

void sCompileShaderLayer(sShaderCode& code, sMtrlShaderLayer& layer)
{
  sVERIFY(layer.mode <= 3);
  layer.translation = 0;
  if (layer.mode == 1) {
    sVERIFY(!layer.tex.texture[2] && !layer.tex.texture[3] && !layer.texWord[2] && !layer.texWord[3]);
    layer.translation = 12;
  } else if (layer.mode == 2) {
    sVERIFY(!layer.tex.texture[3] && !layer.texWord[3]);
    layer.translation = 8;
  }
  sLayerStates& states = code.states;
  sAddRenderWord(states, layer.render, layer.alphaRef);
  sAddBlendWord(states, layer.blend, layer.alphaBlend, layer.blendFactor);
  for (int stage = 0; stage < 4; stage++) {
    uint32_t word = (layer.mode == 1 || layer.mode == 2) && stage >= 2 ? 0xF00 : layer.texWord[stage];
    sAddTextureWord(states, stage, word);
    sAddShaderCoordinates(states, stage, word);
  }
  float factor[4];
  ColourOf(layer.blendFactor, factor);
  code.DefineConstant(3, factor[0], factor[1], factor[2], factor[3]);
  // The stored string need not end within its storage.
  char text[sMtrlShaderLayer::kShaderChars + 1];
  std::memcpy(text, layer.shader, sizeof layer.shader);
  text[sMtrlShaderLayer::kShaderChars] = 0;
  sShaderCode::CompileString(&code, text);
}

void sMaterial::PrepareShader(sMaterial* material)
{
  if (material->shaderEntry && !sShaderCacheIsCompiled(material->shaderEntry)) {
    sShaderCacheRelease(material->shaderEntry);
    material->shaderEntry = nullptr;
  }
  if (material->shaderEntry)
    return;
  sShaderCode code;
  if ((sGfx.shaderFlags & SF_STRINGS) && material->shaderLayer)
    sCompileShaderLayer(code, *material->shaderLayer);
  else if ((sGfx.shaderFlags & SF_STAGES) && material->stageLayer)
    sTranslateStageLayer(code, *material->stageLayer);
  else
    return;
  material->shaderEntry = sShaderCacheLookup(code);
}
