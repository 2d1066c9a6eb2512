#pragma once
// LandscapeMaterial ('APLP'): the landscape's textures, lightmaps and
// shading values as the level keeps them. The level's "_land" stream holds
// one; the course dressing fills the run-time fields (from the detail
// parameters on) before Landscape::ApplyMaterial takes it.
//
// Record (32-bit words), written as version 7: version; the no-references
// flag; when the flag is 0 eight references as stream indexes (-1 none:
// textures 0 to 3, lightmaps 0 and 1, the two further bitmaps); thirteen
// words (height scale, cell size, the five parameters, a word, the shading
// word, the four texture repeats); the two colours. Versions 4 and 5 have no
// flag word (4 always holds the references, 5 never) and lack the word after
// the five parameters; versions below 7 lack the colours.

#include "base/core/simple_object.hpp"

#include <cstdint>

class sTexture;
class sBitmap;
class sList;

class LandscapeMaterial : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 7;
  static constexpr uint32_t kOldestVersion = 4;

  LandscapeMaterial();
  // Releases every reference.
  ~LandscapeMaterial() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Every field of another landscape material, with new references.
  void Copy(const sSimpleObject* other) override;
  void Mark() override;
  // Clears the record to its defaults first; false for a version outside
  // 4..7, a reference that is not a texture or bitmap, or a short record.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Releases the references and sets every field to its default.
  void Clear();
  // Holds the texture in slot 0..3 (one more reference; the old one goes).
  void SetTexture(int slot, sTexture* texture);
  void SetLightmap(int slot, sBitmap* bitmap);
  // The textures and lightmaps as the level's landscape stream holds them:
  // a list of textures 0 to 3 and lightmaps 0 and 1, null where absent.
  sList* MakeTextureList() const;
  // Takes them from such a list into their slots; a slot holding an object
  // of another class leaves its field empty. False when the root is no
  // list.
  bool TakeTextures(sSimpleObject* root);

  // Stored with the record.
  sTexture* textures[4] = {};
  sTexture* detailTextures[2] = {};  // run time only
  sBitmap* lightmaps[2] = {};
  sBitmap* bitmaps[2] = {};
  sSimpleObject* reference = nullptr;  // run time only
  float heightScale;
  float cellSize;
  float parameters[5];
  uint32_t word;
  uint32_t shading;
  float repeats[4];  // texture 0 (u, v), texture 1 (u, v)
  // Filled by the course dressing, not stored.
  float detailParameters[2];
  uint32_t wideSplit;
  uint32_t flatShaded;
  int lightmapSize;
  float originX;
  uint32_t originWord;
  float originZ;
  uint32_t lightmapsOn;
  uint32_t colours[2];
  int gridWidth, gridDepth;
  uint8_t noReferences;

private:
  void ReleaseReferences();
};
