#pragma once
// FxMan: the FX manager of one race level. It holds the list of scenery
// effects (the last added runs first), the level's placements, up to 16
// static and 16 bone mesh banks, the effect and render-to-texture sprite
// banks, a table of up to 255 meshes that effects paint by index (index 0
// stands for "not found"), the view transform effects paint with and the
// wind model that the effects and the race sounds read.

#include "base/gfx/viewport.hpp"

#include <cstdint>

class FxEffect;
class FxPlacements;
class sBonePainter;
class sSpriteHandler;
class sStaticPainter;
struct FxPoint;
struct sLightSet;
struct sStaticPart;

// The wind model's state, read by the race sounds.
struct FxWindState {
  float gust;
  float phase;  // direction phase
  float speed;
  float wind[3];   // y always 0
  float drift[3];  // running sum of the wind vectors
  float magnitude;
  float previousMagnitude;
  float change;  // of the magnitude in the last step
  int32_t time;  // ms
};
static_assert(sizeof(FxWindState) == 13 * 4);

struct FxMeshEntry {
  sStaticPainter* staticPainter;  // the bank holding its parts, or null
  sBonePainter* bonePainter;      // or null
  uint32_t id;
  int32_t boneBank;  // -1 for static meshes
  int32_t lastFrame;  // -1 none
  sStaticPart* parts;  // the taken list of a static mesh
};

class FxMan {
public:
  static constexpr int kBanks = 16;
  static constexpr int kMeshes = 256;

  FxMan();
  ~FxMan();
  FxMan(const FxMan&) = delete;
  FxMan& operator=(const FxMan&) = delete;

  // Deletes every effect and releases the placements, the banks and the
  // sprite banks; the manager can be filled again.
  void Clear();

  // Each loads one broker file. A missing placements file leaves no
  // placements; a missing or wrongly typed mesh bank, a 17th bank and a
  // sprite bank that fails to load are assertions.
  void LoadPlacements(const char* name);
  sBonePainter* LoadBoneMeshes(const char* name);
  // The light set is not used.
  sStaticPainter* LoadStaticMeshes(const char* name, const sLightSet* lights = nullptr);
  sSpriteHandler* LoadSprites(const char* name);
  sSpriteHandler* LoadSpritesRTT(const char* name);
  // Clears the wind state and sets direction phase, strength and gustiness.
  void SetWind(float phase, float strength, float gustiness);
  const FxWindState& Wind() const { return wind_; }

  // Puts the effect at the front of the list; the manager owns it.
  void AddEffect(FxEffect* effect);
  // Init of every effect in list order; the ones that succeed become active
  // and get PostInit, the others are reported and stay inactive.
  void InitEffects();
  FxEffect* FirstEffect() const { return effects_; }

  // The points of the first loaded placements holding the id: their count
  // and the first; 0 and null when none.
  int FindPoints(uint32_t id, const FxPoint** out) const;
  // Mesh-table index (1 or more) of a mesh id, added from the bone banks,
  // then the static banks when new; 0 when no bank holds it.
  int GetMesh(uint32_t id);
  int MeshCount() const { return meshCount_; }
  const FxMeshEntry& Mesh(int index) const { return meshes_[index]; }

  // The camera of the frame and the transform effects paint with.
  void SetView(const sViewport& view);
  sTransformSet* GetTransform() { return &transform_; }

  // The passes over the active effects, in list order.
  void PrePaint();
  void Paint();
  void Paint2D();
  // False: the fx table is never reloaded.
  bool PreCalc();
  // Advances the wind model, then the effects.
  void Calc(int ms);
  void Key(uint32_t key);

private:
  void UpdateWind(int ms);

  sViewport view_;
  sTransformSet transform_;
  FxEffect* effects_ = nullptr;
  FxPlacements* placements_[kBanks] = {};
  sStaticPainter* staticBanks_[kBanks] = {};
  sBonePainter* boneBanks_[kBanks] = {};
  int placementCount_ = 0;
  int staticCount_ = 0;
  int boneCount_ = 0;
  FxMeshEntry meshes_[kMeshes] = {};
  int meshCount_ = 1;
  FxWindState wind_ = {};
  float windPhase_ = 0.0f;
  float windStrength_ = 0.0f;
  float windGustiness_ = 0.0f;
  sSpriteHandler* sprites_ = nullptr;
  sSpriteHandler* spritesRTT_ = nullptr;
};
