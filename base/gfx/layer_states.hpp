#pragma once
// The device states that go with a layer's pixel shader: the render,
// blend and texture words of a material layer turned into a list of at most
// 256 (state index, value) pairs (indices as in device_state.hpp) and a
// word of list flags; and the stage layer's texture coordinates at draw
// time.

#include <cstdint>

struct sFMatrix;
struct sMtrlStageLayer;

// List flags.
enum sLayerListFlags : uint32_t {
  LLF_LIGHTING = 0x1,  // the lighting material sources were set
  LLF_COORDS0 = 0x10,  // a stage reads coordinate set 0 (0x20, 0x40, 0x80: sets 1-3)
};

struct sLayerStates {
  static constexpr int kMaxPairs = 256;

  uint32_t index[kMaxPairs];
  uint32_t value[kMaxPairs];
  int count = 0;
  uint32_t flags = 0;

  // A 257th pair is an assertion.
  void Add(uint32_t stateIndex, uint32_t stateValue);
  bool operator==(const sLayerStates& other) const;
  // Through the device-state cache.
  void Apply() const;
};

// Depth, culling, alpha test (with the alpha reference), fog and lighting.
void sAddRenderWord(sLayerStates& list, uint32_t render, uint8_t alphaRef);
// Alpha blending with an optional separate alpha word (0xFFFFFFFF none)
// and the blend factor.
void sAddBlendWord(sLayerStates& list, uint32_t blend, uint32_t alphaBlend, uint32_t blendFactor);
// Sampler `stage`: address modes and filters; the coordinate source bits
// add list flags.
void sAddTextureWord(sLayerStates& list, int stage, uint32_t word);
// The shader layer's coordinates of stage s: set s, projected with source
// 0xD00.
void sAddShaderCoordinates(sLayerStates& list, int stage, uint32_t word);

// The stage layer's coordinates at draw time, for stages 0 and 1: the
// coordinate set or generation of each texture word and, when a matrix is
// used, the stage's texture transform. `view` is the view's matrix that
// the positions of sources 0xA00 and 0xB00 go through, `textureMatrices`
// the view's sixteen texture matrices. Stages 2 and 3 lose their textures.
void sApplyStageCoordinates(const sMtrlStageLayer& layer, const sFMatrix& view, const sFMatrix* textureMatrices);
