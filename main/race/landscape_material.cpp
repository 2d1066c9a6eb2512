/*
 * Keeps the reference-counted textures and bitmaps of a landscape together with its shading
 * values, and moves them to and from a versioned word record. Clear sets the defaults that
 * construction and Read both start from, and slots are replaced through Hold, which keeps the
 * counts balanced. Saving takes two passes that must agree: Mark registers the referenced objects,
 * then Write stores references to the same ones. Textures and lightmaps can also travel
 * separately, as a list built by MakeTextureList and taken apart by TakeTextures.
 */
#include "main/race/landscape_material.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"

#include <cstring>

namespace {

template <class T>
void Hold(T*& slot, T* object)
{
  // The new object gains its reference before the old one is dropped. If both are the same object
  // with a count of 1, it goes 1, 2, 1; the other order would reach 0 and destroy it. A null
  // object simply empties the slot.
  if (object)
    object->AddRef();
  sRelease(slot);
  slot = object;
}

// The lightmaps' first slot in the landscape stream's list.
constexpr int kTextureListLightmaps = 4;

void MarkIf(sSimpleObject* object)
{
  if (object)
    object->Mark();
}

}  // namespace

LandscapeMaterial::LandscapeMaterial()
{
  Clear();
}

LandscapeMaterial::~LandscapeMaterial()
{
  ReleaseReferences();
}

uint32_t LandscapeMaterial::GetClass() const
{
  return sClassCode::LandscapeMaterial;
}

sSimpleObject* LandscapeMaterial::New() const
{
  return sNEW(LandscapeMaterial);
}

// Covers the run-time references as well as the stored ones. A new reference field has to be added
// here and in Copy, or its count goes wrong.
void LandscapeMaterial::ReleaseReferences()
{
  for (sTexture*& texture : textures)
    sRelease(texture);
  for (sTexture*& texture : detailTextures)
    sRelease(texture);
  for (sBitmap*& bitmap : lightmaps)
    sRelease(bitmap);
  for (sBitmap*& bitmap : bitmaps)
    sRelease(bitmap);
  sRelease(reference);
}

void LandscapeMaterial::Clear()
{
  ReleaseReferences();
  heightScale = 0.016f;
  cellSize = 2.0f;
  const float kParameters[5] = {-85.0f, 2.0f, 280.0f, 8.0f, 8.0f};
  std::memcpy(parameters, kParameters, sizeof parameters);
  word = 0;
  shading = 0;
  const float kRepeats[4] = {2.0f, 1.0f, 1.0f, 4.0f};
  std::memcpy(repeats, kRepeats, sizeof repeats);
  detailParameters[0] = 4096.0f;
  detailParameters[1] = 1.0f;
  wideSplit = 0;
  flatShaded = 0;
  lightmapSize = 1024;
  originX = 0;
  originWord = 0;
  originZ = 0;
  lightmapsOn = 1;
  colours[0] = colours[1] = 0xFF7F7F7F;
  gridWidth = 2048;
  gridDepth = 1024;
  noReferences = 0;
}

void LandscapeMaterial::SetTexture(int slot, sTexture* texture)
{
  sVERIFY(slot >= 0 && slot < 4);
  Hold(textures[slot], texture);
}

void LandscapeMaterial::SetLightmap(int slot, sBitmap* bitmap)
{
  sVERIFY(slot >= 0 && slot < 2);
  Hold(lightmaps[slot], bitmap);
}

// An object of another class, or this object itself, leaves everything unchanged.
void LandscapeMaterial::Copy(const sSimpleObject* other)
{
  auto* from = dynamic_cast<const LandscapeMaterial*>(other);
  if (!from || from == this)
    return;
  for (int i = 0; i < 4; i++)
    Hold(textures[i], from->textures[i]);
  for (int i = 0; i < 2; i++) {
    Hold(detailTextures[i], from->detailTextures[i]);
    Hold(lightmaps[i], from->lightmaps[i]);
    Hold(bitmaps[i], from->bitmaps[i]);
  }
  Hold(reference, from->reference);
  heightScale = from->heightScale;
  cellSize = from->cellSize;
  std::memcpy(parameters, from->parameters, sizeof parameters);
  word = from->word;
  shading = from->shading;
  std::memcpy(repeats, from->repeats, sizeof repeats);
  std::memcpy(detailParameters, from->detailParameters, sizeof detailParameters);
  wideSplit = from->wideSplit;
  flatShaded = from->flatShaded;
  lightmapSize = from->lightmapSize;
  originX = from->originX;
  originWord = from->originWord;
  originZ = from->originZ;
  lightmapsOn = from->lightmapsOn;
  colours[0] = from->colours[0];
  colours[1] = from->colours[1];
  gridWidth = from->gridWidth;
  gridDepth = from->gridDepth;
  noReferences = from->noReferences;
}

// Only what the record stores is marked: the run-time references are not
// written.
void LandscapeMaterial::Mark()
{
  // An index other than -1 means this object is already marked, so one reached by several paths is
  // handled once.
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  // Write skips the references under the same flag, so nothing is marked that the record would not
  // mention.
  if (noReferences)
    return;
  for (sTexture* texture : textures)
    MarkIf(texture);
  for (sBitmap* bitmap : lightmaps)
    MarkIf(bitmap);
  for (sBitmap* bitmap : bitmaps)
    MarkIf(bitmap);
}

bool LandscapeMaterial::Read(sWordReader& in)
{
  Clear();
  uint32_t version = in.Word();
  if (in.Failed() || version < kOldestVersion || version > kVersion)
    return false;
  // A flag word is consumed only from version 6 on; reading one for version 4 or 5 would shift
  // every later field by a word.
  uint32_t flag = version == 4 ? 0 : version == 5 ? 1 : in.Word();
  noReferences = flag ? 1 : 0;
  if (!flag) {
    // Clear has already released the old references, so plain assignment loses none.
    for (sTexture*& texture : textures)
      texture = sReadReference<sTexture>(in);
    for (sBitmap*& bitmap : lightmaps)
      bitmap = sReadReference<sBitmap>(in);
    for (sBitmap*& bitmap : bitmaps)
      bitmap = sReadReference<sBitmap>(in);
  }
  heightScale = in.Float();
  cellSize = in.Float();
  for (float& value : parameters)
    value = in.Float();
  word = version >= 6 ? in.Word() : 0;
  shading = in.Word();
  for (float& value : repeats)
    value = in.Float();
  // Older records keep the 0xFF7F7F7F that Clear set.
  if (version >= 7) {
    colours[0] = in.Word();
    colours[1] = in.Word();
  }
  // Failure is tested once for the whole body, so a false result can leave the fields partly
  // filled.
  return !in.Failed();
}

bool LandscapeMaterial::Write(sWordWriter& out)
{
  // An older record is upgraded on saving: one read as version 4 goes out as version 7 with flag
  // 0, a zero extra word and the default colours. The full record is 25 words, 17 without
  // references.
  out.Word(kVersion);
  out.Word(noReferences);
  if (!noReferences) {
    for (sTexture* texture : textures)
      sWriteReference(out, texture);
    for (sBitmap* bitmap : lightmaps)
      sWriteReference(out, bitmap);
    for (sBitmap* bitmap : bitmaps)
      sWriteReference(out, bitmap);
  }
  out.Float(heightScale);
  out.Float(cellSize);
  for (float value : parameters)
    out.Float(value);
  out.Word(word);
  out.Word(shading);
  for (float value : repeats)
    out.Float(value);
  out.Word(colours[0]);
  out.Word(colours[1]);
  return !out.Failed();
}

sList* LandscapeMaterial::MakeTextureList() const
{
  sList* list = sNEW(sList);
  for (int i = 0; i < 4; i++)
    list->Set(textures[i], i);
  for (int i = 0; i < 2; i++)
    list->Set(lightmaps[i], kTextureListLightmaps + i);
  return list;
}

bool LandscapeMaterial::TakeTextures(sSimpleObject* root)
{
  auto* list = dynamic_cast<sList*>(root);
  if (!list)
    return false;
  // A list that is too short yields null, which empties the remaining slots.
  auto item = [list](int index) {
    return index < list->GetCount() ? list->Get(index) : nullptr;
  };
  for (int i = 0; i < 4; i++) {
    sSimpleObject* object = item(i);
    SetTexture(i, dynamic_cast<sTexture*>(object));
    // The setter took its own reference, so the one obtained from the list is given back here,
    // also when the cast failed.
    sRelease(object);
  }
  for (int i = 0; i < 2; i++) {
    sSimpleObject* object = item(kTextureListLightmaps + i);
    SetLightmap(i, dynamic_cast<sBitmap*>(object));
    sRelease(object);
  }
  return true;
}
