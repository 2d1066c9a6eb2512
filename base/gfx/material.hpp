#pragma once
// sMaterial ('EMAT'): how a surface is drawn. A shading mode (what the
// texture stages combine), a word of blend and test flags, up to four
// textures with a layer word and a factor each, lighting colours, a draw
// priority and optional owned layers (stage layer, shader layer, the console
// record and the multi-material record). Shared by reference count and
// read from and written to object streams. The fixed-function device state
// is compiled lazily into an interned state buffer (see material_states for
// what each mode and flag draws).

#include "base/core/simple_object.hpp"

#include <cstdint>

class sTexture;
struct sMtrlStageLayer;
struct sMtrlShaderLayer;
struct sGSMtrl;
struct GSMultiMtrl;
struct sShaderCacheEntry;

// Layer flags of a version 5 or 6 record: which parts follow the header.
enum sMaterialParts : uint32_t {
  MP_BASE = 0x1,
  MP_STAGE = 0x2,
  MP_SHADER = 0x4,
  MP_GS = 0x8,
  MP_MULTI = 0x10,
};

class sMaterial : public sSimpleObject {
public:
  static constexpr int kVersion = 6;

  // No textures, no layers, no device state, then Clear.
  sMaterial();
  // Releases everything through Clear; no longer current.
  ~sMaterial() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Makes this a copy of another material: its fields, its textures with
  // one more reference, copies of its layers. The device state is not
  // copied: the copy compiles its own when first applied.
  void Copy(const sSimpleObject* other) override;
  // Marks the material, its textures and the textures of its layers.
  void Mark() override;
  // The record, versions 1 to 6; false for another version, unknown layer
  // flags or a part that cannot be read.
  bool Read(sWordReader& in) override;
  // Version 6 with the layer flag of every part present.
  bool Write(sWordWriter& out) override;

  // The reset state: the defaults, no textures, no layers (the multi-
  // material record prints its address when freed), no device state.
  void Clear();
  // The base block of a record of the version.
  bool ReadBase(sWordReader& in, int version);
  // Builds the console record from the material; nothing when it exists and
  // force is false.
  void BuildGSMtrl(bool force);
  // Marks the source bitmap of every texture of the material and of its
  // console record to be swizzled on upload; a texture without one is
  // fatal.
  void PrepareSwizzle();
  // The texture of a slot with one more reference, or null.
  sTexture* GetTexture(int slot) const;
  // Holds the texture in slot 0..3 (one more reference; the old one is
  // released).
  void SetTexture(int slot, sTexture* texture);

  // Makes the material current on the device: nothing when it is current
  // already; else "SetMaterial" counts, then the shader path, the fixed-
  // function path (its state buffer) or the device defaults.
  static void Apply(sMaterial* material);
  // Builds the material's pixel shader from its layers when the shader
  // flags allow it (the shader unit).
  static void PrepareShader(sMaterial* material);
  // Drops the state-buffer use and the shader-cache entry: the material is
  // compiled again when next applied.
  void ReleaseDeviceState();

  // Words A and B keep their places in the record; no device state depends
  // on them.
  uint32_t wordA = 0;    // the background sets 0x304; else carried through record and copies unread
  int drawPriority = 0;  // added to the job's layer when jobs are sorted
  uint32_t wordB = 0;    // carried through record and copies unread

  // Optional owned layers.
  sMtrlStageLayer* stageLayer = nullptr;
  sMtrlShaderLayer* shaderLayer = nullptr;
  sGSMtrl* gsRecord = nullptr;
  GSMultiMtrl* multiRecord = nullptr;

  int shadingMode = 3;
  uint32_t flags = 0;
  sTexture* textures[4] = {};
  uint32_t texParam[4] = {};  // the layer word of each slot
  float texFactor[4] = {};
  float texMatrix[16] = {};   // not in the record
  uint32_t ambient = 0, diffuse = 0, emissive = 0, specular = 0;
  uint32_t fogColour = 0;     // with flag 0x20000; not in the record
  float specularPower = 0;

  // Device state built lazily: the state-buffer slot (0 none) and the
  // shader-cache entry (null none).
  int stateBuffer = 0;
  sShaderCacheEntry* shaderEntry = nullptr;

private:
  void ApplyFixed();
  void FreeLayers();
};
