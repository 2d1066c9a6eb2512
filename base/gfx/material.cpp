/*
 * Holds what a surface is drawn with, moves it to and from records and puts it on the device. Read
 * and Copy start from Clear, so no field of the old content stays behind. Apply compares with the
 * shared sCurrentMaterial, calls PrepareShader before it tests for a shader entry, then takes the
 * shader path, ApplyFixed or a set of plain defaults. ApplyFixed compiles a state buffer on first
 * use and replays it when sCurrentStateBuffer names another one. ReleaseDeviceState drops both
 * compiled forms.
 */
#include "base/gfx/material.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/layer_states.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/shader_cache.hpp"
#include "base/gfx/state_buffer.hpp"
#include "base/gfx/texture.hpp"

#include <cstdint>
#include <cstring>

using namespace platform::gpu;

namespace {

// Bitmap flag bit 1: swizzle on upload (bit 0 says it was rearranged).
constexpr uint32_t kBitmapSwizzleOnUpload = 0x2;

// A record with a bit outside this mask, such as 0x20, fails in Read: the length and layout of its
// part are not known.
constexpr uint32_t kKnownParts = MP_BASE | MP_STAGE | MP_SHADER | MP_GS | MP_MULTI;

// Init overwrites the texture pointers without releasing them, so it belongs on a new layer like
// this one.
template <class Layer>
Layer* NewLayer()
{
  Layer* layer = sNEW(Layer);
  layer->Init();
  return layer;
}

template <class Layer>
void FreeLayer(Layer*& layer)
{
  // The layer structs have no destructor that gives back their textures, so Release has to come
  // before the delete.
  if (!layer)
    return;
  layer->Release();
  sDelete(layer);
}

template <class Layer>
Layer* CopyOf(const Layer* layer)
{
  return layer ? layer->Copy() : nullptr;
}

// Reads a layer into a new one, which the material owns also when the read
// fails (it goes with the material).
template <class Layer>
bool ReadLayer(sWordReader& in, Layer*& layer)
{
  layer = NewLayer<Layer>();
  return layer->Read(in);
}

// The specular power as the record's whole number, limited to what the
// word holds (a float at or above 2^32 has no such number).
uint32_t PowerWord(float power)
{
  // Written as a negated test so that NaN gives 0 too, like zero and negative powers. A power of
  // 12.7 becomes 12; 4294967040 is the largest float below 2^32.
  if (!(power > 0.0f))
    return 0;
  return power >= 4294967040.0f ? 4294967040u : uint32_t(power);
}

// Splits alpha, red, green, blue from the top byte down: 0xFF804020 gives red 0.502, green 0.251,
// blue 0.125 and alpha 1.
ColorValue Colour(uint32_t packed)
{
  return ColorValue{float((packed >> 16) & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                    float(packed & 0xFF) / 255.0f, float(packed >> 24) / 255.0f};
}

}  // namespace

sMaterial::sMaterial()
{
  Clear();
}

sMaterial::~sMaterial()
{
  Clear();
}

uint32_t sMaterial::GetClass() const
{
  return sClassCode::Material;
}

sSimpleObject* sMaterial::New() const
{
  return sNEW(sMaterial);
}

void sMaterial::FreeLayers()
{
  FreeLayer(stageLayer);
  FreeLayer(shaderLayer);
  sDeleteGSMtrl(gsRecord);
  if (multiRecord) {
    // The cast keeps the low 32 bits of the address, which is what the format prints.
    sDPrintF("GSMultiMtrl 0x%08x\n", uint32_t(reinterpret_cast<uintptr_t>(multiRecord)));
    FreeLayer(multiRecord);
  }
}

// Also serves the constructor and the destructor, so it must cope with a material that holds
// nothing yet.
void sMaterial::Clear()
{
  ReleaseDeviceState();
  for (sTexture*& texture : textures)
    sRelease(texture);
  FreeLayers();
  wordA = 0;
  drawPriority = 0;
  wordB = 0;
  shadingMode = 3;
  flags = 0;
  for (int slot = 0; slot < 4; slot++) {
    // The slot number goes into bits 4 and up: slot 2 starts with 0x320.
    texParam[slot] = 0x300 | uint32_t(slot) << 4;
    texFactor[slot] = 1.0f;
  }
  std::memset(texMatrix, 0, sizeof texMatrix);
  // Scales by a half and then shifts by a half, so -1..1 becomes 0..1: -1 gives 0 and 1 gives 1.
  texMatrix[0] = texMatrix[5] = texMatrix[10] = 0.5f;
  texMatrix[12] = texMatrix[13] = texMatrix[14] = 0.5f;
  texMatrix[15] = 1.0f;
  ambient = 0;
  diffuse = 0xFF000000;
  emissive = 0;
  specular = 0;
  fogColour = 0;
  specularPower = 0;
}

void sMaterial::Copy(const sSimpleObject* other)
{
  auto* source = dynamic_cast<const sMaterial*>(other);
  // Null, an object of another class and the material itself change nothing; for the last, Clear
  // would destroy the content before it was copied.
  if (!source || source == this)
    return;
  Clear();
  wordA = source->wordA;
  drawPriority = source->drawPriority;
  wordB = source->wordB;
  stageLayer = CopyOf(source->stageLayer);
  shaderLayer = CopyOf(source->shaderLayer);
  gsRecord = CopyOf(source->gsRecord);
  multiRecord = CopyOf(source->multiRecord);
  shadingMode = source->shadingMode;
  flags = source->flags;
  for (int slot = 0; slot < 4; slot++) {
    SetTexture(slot, source->textures[slot]);
    texParam[slot] = source->texParam[slot];
    texFactor[slot] = source->texFactor[slot];
  }
  std::memcpy(texMatrix, source->texMatrix, sizeof texMatrix);
  ambient = source->ambient;
  diffuse = source->diffuse;
  emissive = source->emissive;
  specular = source->specular;
  fogColour = source->fogColour;
  specularPower = source->specularPower;
}

void sMaterial::Mark()
{
  // A material that already has its index stops here, so one reached from several owners is marked
  // once.
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (sTexture* texture : textures)
    if (texture)
      texture->Mark();
  if (stageLayer)
    stageLayer->Mark();
  if (shaderLayer)
    shaderLayer->Mark();
  if (gsRecord)
    gsRecord->Mark();
  if (multiRecord)
    multiRecord->Mark();
}

// Each version adds to the block: 2 the colours and the power, 3 the draw priority, 4 the texture
// factors, which are 1 before that. Specular comes before emissive in the record, unlike in the
// class.
bool sMaterial::ReadBase(sWordReader& in, int version)
{
  shadingMode = in.Int();
  flags = in.Word();
  wordA = in.Word();
  for (int slot = 0; slot < 4 && in.Ok(); slot++) {
    sRelease(textures[slot]);
    // The reference that was read belongs to the slot, so no AddRef follows.
    textures[slot] = sReadReference<sTexture>(in);
    texParam[slot] = in.Word();
    texFactor[slot] = version >= 4 ? in.Float() : 1.0f;
  }
  if (version >= 2) {
    ambient = in.Word();
    diffuse = in.Word();
    specular = in.Word();
    emissive = in.Word();
    specularPower = float(in.Word());
  }
  if (version >= 3)
    drawPriority = in.Int();
  return in.Ok();
}

// Versions 1 to 4 are the base block alone; 5 and 6 a header and the parts
// its layer flags name.
bool sMaterial::Read(sWordReader& in)
{
  Clear();
  int version = in.Int();
  if (in.Failed() || version < 1 || version > kVersion)
    return false;
  if (version < 5)
    return ReadBase(in, version);
  uint32_t parts = in.Word();
  // The priority and word A come again in the base block, whose values win when that part is
  // present. Without the base part the other fields keep the defaults of Clear.
  drawPriority = in.Int();
  wordA = in.Word();
  wordB = in.Word();
  // The two words that Write fills with 0.
  in.Skip(8);
  if (in.Failed() || (parts & ~kKnownParts) != 0) {
    in.Fail();
    return false;
  }
  if ((parts & MP_BASE) && !ReadBase(in, version))
    return false;
  if ((parts & MP_STAGE) && !ReadLayer(in, stageLayer))
    return false;
  if ((parts & MP_SHADER) && !ReadLayer(in, shaderLayer))
    return false;
  if (parts & MP_GS) {
    // Stored in the member before it is read, so that Clear frees it also after a failed read.
    gsRecord = sNEW(sGSMtrl);
    gsRecord->Init();
    if (!gsRecord->Read(in))
      return false;
  }
  if ((parts & MP_MULTI) && !ReadLayer(in, multiRecord))
    return false;
  return in.Ok();
}

// The parts follow in the order of their flag bits, as Read expects them. The base part is always
// written, and the fraction of the specular power is lost.
bool sMaterial::Write(sWordWriter& out)
{
  uint32_t parts = MP_BASE;
  parts |= stageLayer ? uint32_t(MP_STAGE) : 0;
  parts |= shaderLayer ? uint32_t(MP_SHADER) : 0;
  parts |= gsRecord ? uint32_t(MP_GS) : 0;
  parts |= multiRecord ? uint32_t(MP_MULTI) : 0;
  out.Int(kVersion);
  out.Word(parts);
  out.Int(drawPriority);
  out.Word(wordA);
  out.Word(wordB);
  out.Word(0);
  out.Word(0);
  out.Int(shadingMode);
  out.Word(flags);
  out.Word(wordA);
  for (int slot = 0; slot < 4; slot++) {
    sWriteReference(out, textures[slot]);
    out.Word(texParam[slot]);
    out.Float(texFactor[slot]);
  }
  out.Word(ambient);
  out.Word(diffuse);
  out.Word(specular);
  out.Word(emissive);
  out.Word(PowerWord(specularPower));
  out.Int(drawPriority);
  if (stageLayer)
    stageLayer->Write(out);
  if (shaderLayer)
    shaderLayer->Write(out);
  if (gsRecord)
    gsRecord->Write(out);
  if (multiRecord)
    multiRecord->Write(out);
  return true;
}

// An existing record is updated in place when forced: fields not set here keep their values.
// Building can also change the material itself, see mode 1 below.
void sMaterial::BuildGSMtrl(bool force)
{
  if (gsRecord && !force)
    return;
  if (!gsRecord) {
    gsRecord = sNEW(sGSMtrl);
    gsRecord->Init();
  }
  sGSMtrl& gs = *gsRecord;
  gs.alphaTestValue[0] = 4;
  uint32_t g = 0x4000;
  if (shadingMode == 2)
    g |= 0x40000;
  else
    g &= ~0xF0000u;
  if (shadingMode == 1) {
    if (textures[0]) {
      sDPrintF("*** Gouraud with texture? ***\n");
      // Mode 1 draws in the vertex colour, so the texture is taken from the material too, not just
      // left out of the record.
      sRelease(textures[0]);
    }
    g |= 0x10;
  } else if (textures[0]) {
    // The new reference is taken before the old one is released: on a forced rebuild the record
    // may already hold this same texture.
    textures[0]->AddRef();
    sRelease(gs.tex.texture[0]);
    gs.tex.texture[0] = textures[0];
  }
  if ((texParam[0] & 7) == 4)
    g |= 0x3;
  else
    g &= ~0x3u;
  if (!(texParam[0] & 0x100))
    g |= 0x4;

  // Blend by the blending part of the flags; rows marked alpha take the
  // alpha source from flag 0x400000.
  struct Row {
    uint32_t key, blend, gsFlags;
    bool alphaSource;
  };
  static const Row kRows[] = {
      {0x1, 0x44, 0x200, true},     {0x2, 0x8068, 0x200, false}, {0x3, 0x89, 0, true},
      {0x40001, 0x89, 0, true},     {0x40000, 0x44, 0, true},    {0x80001, 0x8058, 0, true},
      {0x80002, 0xFFA8, 0, false},
  };
  // Stays 0xFF when no row matches, for example for flags 0.
  uint32_t blend = 0xFF;
  bool alphaSource = false;
  for (const Row& row : kRows)
    if ((flags & 0xC0003) == row.key) {
      blend = row.blend;
      g |= row.gsFlags;
      alphaSource = row.alphaSource;
    }
  // Key 0x1 starts from 0x44 and ends as 0x80800044 with flag 0x400000, or as 0xFF000044 without
  // it. Rows without the alpha source keep their low 16 bits alone.
  if (alphaSource) {
    if (flags & 0x400000)
      blend |= 0x80800000;
    else
      blend = (blend & ~0xFF0000u) | 0xFF000000;
  } else {
    blend &= 0xFFFF;
  }
  gs.blend[0] = blend;
  if (flags & 0x8000)
    g |= 0x100;
  if (flags & 0x800000)
    g |= 0x200;

  // Starts from the record's present value, so bits other than those changed below survive a
  // rebuild, whereas g is put together afresh.
  uint32_t f = gs.flags[0];
  if (flags & 0x40)
    f &= ~0x300u;
  else
    f |= 0x100;
  f = (flags & 0x20) ? (f | 0x2) : (f & ~0x2u);
  f = (flags & 0x10) ? (f | 0x1) : (f & ~0x1u);
  gs.flags[0] = f;
  if (flags & 0x200000)
    g &= ~0x1000u;
  else
    g |= 0x1000;
  gs.gsFlags[0] = g;
}

// Works on the bitmaps, not the textures: other textures made from the same bitmap are affected
// too. A texture found in both the material and the record is marked twice without effect.
void sMaterial::PrepareSwizzle()
{
  for (sTexture* texture : textures)
    if (texture) {
      if (!texture->source)
        sFatal("Can't swizzle texture \"%s\" without UserBitmap\n", texture->name);
      texture->source->flags |= kBitmapSwizzleOnUpload;
    }
  if (!gsRecord)
    return;
  for (sTexture* texture : gsRecord->tex.texture)
    if (texture) {
      if (!texture->source)
        sFatal("Can't swizzle \"%s\" without UserBitmap\n", texture->name);
      texture->source->flags |= kBitmapSwizzleOnUpload;
    }
}

// The caller owns the added reference and has to release it.
sTexture* sMaterial::GetTexture(int slot) const
{
  sVERIFY(slot >= 0 && slot < 4);
  sTexture* texture = textures[slot];
  if (texture)
    texture->AddRef();
  return texture;
}

void sMaterial::SetTexture(int slot, sTexture* texture)
{
  sVERIFY(slot >= 0 && slot < 4);
  // AddRef comes first so that setting the texture already in the slot cannot free it: a count of
  // 1 goes to 2 and back to 1.
  if (texture)
    texture->AddRef();
  sRelease(textures[slot]);
  textures[slot] = texture;
}

void sMaterial::ReleaseDeviceState()
{
  sReleaseStateBuffer(stateBuffer);
  stateBuffer = 0;
  if (shaderEntry) {
    sShaderCacheRelease(shaderEntry);
    shaderEntry = nullptr;
  }
  // Without this the pointer could outlive the material, and Apply would skip a new material at
  // the same address. It also makes the next Apply of a changed material do its work.
  if (sCurrentMaterial == this)
    sCurrentMaterial = nullptr;
}

void sMaterial::Apply(sMaterial* material)
{
  // Compares the pointer, not the content: changes to the current material do not reach the device
  // through here until it stops being current.
  if (material == sCurrentMaterial)
    return;
  sCount(STAT_SETMATERIAL);
  sCurrentMaterial = material;
  // Must run before shaderEntry is tested below, as this is the step that builds it.
  PrepareShader(material);
  int shaderFlags = sGfx.shaderFlags;
  if (material->shaderEntry) {
    // The pixel shader draws the textures of its layer: the shader layer's
    // four, or the stage layer's first two.
    const sMtrlTextures* layer = nullptr;
    int stages = 4;
    if (material->shaderLayer && (shaderFlags & SF_STRINGS)) {
      layer = &material->shaderLayer->tex;
    } else if (material->stageLayer && (shaderFlags & SF_STAGES)) {
      layer = &material->stageLayer->tex;
      stages = 2;
    }
    if (layer) {
      sShaderCacheApply(material->shaderEntry);
      // Stages past the layer's own are set to null, so that no texture of an earlier material
      // stays bound there.
      for (int stage = 0; stage < 4; stage++)
        sSetStageTexture(stage, stage < stages ? layer->texture[stage] : nullptr);
      // The stage layer's coordinate sets and texture transforms; a view
      // has no texture matrices of its own: they are the identity.
      if (stages == 2) {
        static const sFMatrix* const kTextureMatrices = [] {
          static sFMatrix identities[16];
          for (sFMatrix& m : identities)
            m.Identity();
          return identities;
        }();
        sApplyStageCoordinates(*material->stageLayer, sLastCameraMatrix(), kTextureMatrices);
      }
    }
    // No state buffer describes the device now; 0 makes the next fixed-function material replay
    // its own, even if it is the one used last.
    sCurrentStateBuffer = 0;
    return;
  }
  if (shaderFlags & SF_FIXED) {
    material->ApplyFixed();
    return;
  }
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
  // Neither path is open: depth test and write on, no blending, lighting or fog, and stage 0
  // switched off.
  for (const Default& d : kDefaults)
    SetDeviceState(d.index, d.value);
  sShaderCacheApply(nullptr);
  sCurrentStateBuffer = 0;
}

// Fog and the lighting material are set for every material, also when it
// shares the state buffer of the one before: they differ between materials
// that compile to the same list.
void sMaterial::ApplyFixed()
{
  // No pixel shader of a material drawn before.
  sShaderCacheApply(nullptr);
  for (int stage = 0; stage < 4; stage++)
    sSetStageTexture(stage, sStageTexture(*this, stage));
  if (!stateBuffer) {
    // Has to come before the compile, which turns lighting on or off by these flags. The change
    // stays in the material and is written with it.
    if (!(flags & MF_LIGHTMATERIAL))
      flags = (flags & ~MF_LIGHTVERTEX) | MF_UNLIT;
    stateBuffer = CompileStateBuffer(this);
  }
  // Decided before the fog and lighting calls but carried out after them; materials that share an
  // interned buffer skip the replay.
  bool replay = stateBuffer != sCurrentStateBuffer;
  bool fog = (flags & MF_FOG) && sViewFogOn();
  SetDeviceState(sRenderStateIndex(RS_FOGENABLE), fog);
  // The blend mode can override the view's colour: additive surfaces fade to black and multiplied
  // ones to white, so that in full fog they leave the target unchanged.
  if (fog)
    SetDeviceState(sRenderStateIndex(RS_FOGCOLOR), sMaterialFogColour(*this, sViewFogColour()));
  if ((flags & MF_LIGHTMATERIAL) && sGfx.device) {
    Material lit{Colour(diffuse), Colour(ambient), Colour(specular), Colour(emissive), specularPower};
    sDX(sGfx.device->SetMaterial(lit));
  }
  if (replay)
    sReplayStateBuffer(stateBuffer);
  sCurrentStateBuffer = stateBuffer;
}
