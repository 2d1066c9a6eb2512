#pragma once
// sMaterial ('EMAT'), least form until the material unit lands: the fields
// the renderer reads (draw priority, shading mode, blend and test flags,
// the four textures) and Apply with the device defaults.

#include "base/core/simple_object.hpp"

#include <cstdint>

class sTexture;
struct sMtrlStageLayer;
struct sMtrlShaderLayer;
struct sGSMtrl;
struct GSMultiMtrl;
struct sShaderCacheEntry;

class sMaterial : public sSimpleObject {
public:
  // Releases its textures; no longer current.
  ~sMaterial() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;

  // Makes the material current on the device: nothing when it is current
  // already; otherwise "SetMaterial" counts and the defaults are set: depth
  // on with less-equal and writes, clockwise culling, no alpha test, no
  // fog, no lighting, no blending, stage 0 off.
  static void Apply(sMaterial* material);
  // Builds the material's pixel shader when it has none: its shader layer
  // with shader flag 0x4, else its stage layer with 0x2; an entry of older
  // shader flags is released first.
  static void PrepareShader(sMaterial* material);
  // Holds the texture in slot 0..3 (one more reference; the old one is
  // released).
  void SetTexture(int slot, sTexture* texture);

  uint32_t wordA = 0;
  int drawPriority = 0;
  uint32_t wordB = 0;
  int shadingMode = 3;
  uint32_t flags = 0;
  sTexture* textures[4] = {};

  // Optional owned layers.
  sMtrlStageLayer* stageLayer = nullptr;
  sMtrlShaderLayer* shaderLayer = nullptr;
  sGSMtrl* gsRecord = nullptr;
  GSMultiMtrl* multiRecord = nullptr;

  // Device state built lazily: the state-buffer slot (0 none) and the
  // shader-cache entry (null none).
  int stateBuffer = 0;
  sShaderCacheEntry* shaderEntry = nullptr;
};
