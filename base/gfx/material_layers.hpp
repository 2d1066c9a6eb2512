#pragma once
// The optional layers of a material that drive the pixel-shader path: a
// stage layer (two texture stages with fixed operations), a shader layer (a
// shader string over up to four textures) and a multi-material record whose
// words are only carried. Each begins with four counted texture references.
// A layer is owned by its material; Copy gives a new layer that shares the
// textures with one more reference each.

#include "base/core/word_cursor.hpp"

#include <cstdint>

class sTexture;

// The four counted texture references every layer begins with.
struct sMtrlTextures {
  sTexture* texture[4] = {};

  void AddRefAll();
  void MarkAll();
  void ReleaseAll();
  // The texture block of a layer record: the count 4 and four mark indices
  // (-1 for an empty stage). The reader releases the old references, reads
  // the count and that many indices and keeps the first four.
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};

struct sMtrlStageLayer {
  sMtrlTextures tex;
  uint32_t translation = 0;  // set to 0 by the stage-layer translation; not stored
  uint32_t render = 0;
  // byte 0 stage-0 colour op, 1 stage-1 colour op, 2 stage-0 alpha op,
  // 3 stage-1 alpha op; stage 1 is used when bits 0x3F003F00 are set
  uint32_t stageOps = 0;
  uint32_t blend = 0;
  uint32_t alphaBlend = 0xFFFFFFFF;  // separate alpha blend word, -1 none
  uint32_t texWord[2] = {};
  float texScale[2] = {};
  uint8_t alphaRef = 0;
  uint32_t blendFactor = 0;
  uint32_t further = 0;

  void Init();
  sMtrlStageLayer* Copy() const;
  void Mark();
  void Release();
  // The layer record (version 1); false when it cannot be read.
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
  bool StageOneUsed() const { return (stageOps & 0x3F003F00) != 0; }
};

struct sMtrlShaderLayer {
  static constexpr int kShaderChars = 32;
  static constexpr int kSecondChars = 16;

  sMtrlTextures tex;           // the shader string's t0-t3
  uint32_t translation = 0;    // 0, then 12 for mode 1 and 8 for mode 2; not stored
  uint32_t render = 0;
  uint32_t mode = 0;           // 0..3
  uint32_t blend = 0;          // not stored: a read layer keeps 0
  uint32_t alphaBlend = 0xFFFFFFFF;  // not stored: a read layer keeps -1
  uint32_t texWord[4] = {};
  float texScale[4] = {};
  uint8_t alphaRef = 0;
  uint32_t blendFactor = 0;
  uint32_t further = 0;
  char shader[kShaderChars] = {};  // zero-terminated
  char second[kSecondChars] = {};

  void Init();
  sMtrlShaderLayer* Copy() const;
  void Mark();
  void Release();
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};

struct GSMultiMtrl {
  sMtrlTextures tex;
  uint32_t unused = 0;          // not stored
  uint32_t words[3][4] = {};    // first, second and third word of stages 0-3
  uint8_t bytes[4] = {};

  void Init();
  GSMultiMtrl* Copy() const;
  void Mark();
  void Release();
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};
