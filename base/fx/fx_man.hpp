#pragma once
// FxMan: the FX manager of one race level. It holds the list of scenery
// effects (the last added runs first), the level's placements, up to 16
// static and 16 bone mesh banks, the effect and render-to-texture sprite
// banks, a table of up to 255 meshes that effects paint by index (index 0
// stands for "not found"), the view transform effects paint with and the
// wind model that the effects and the race sounds read.

#include "base/fx/fx_table.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>
#include <memory>
#include <span>

class FxEffect;
class FxPlacements;
class sBonePainter;
class sSpriteHandler;
class sStaticPainter;
struct FxPath;
struct FxPoint;
struct sBillboard;
struct sBoneInstance;
struct sFMatrix;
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
  sBoneInstance* instance;  // a bone mesh posed once for many objects, made on demand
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

  // Each loads one broker file. A missing, damaged or wrongly typed file, a
  // 17th resource of a kind and a sprite bank loaded twice stop with a
  // message naming the file.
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
  // Sets up the sprite banks' materials, then Init of every effect in list
  // order; the ones that succeed become active and get PostInit, the
  // others are reported and stay inactive.
  void InitEffects();
  FxEffect* FirstEffect() const { return effects_; }

  // The items of the first loaded placements holding the id: their count
  // and the first; 0 and null when none.
  int FindPlacements(uint32_t id, const sFMatrix** out) const;
  int FindBillboards(uint32_t id, const sBillboard** out) const;
  int FindPaths(uint32_t id, const std::unique_ptr<FxPath>** out) const;
  int FindPoints(uint32_t id, const FxPoint** out) const;
  // Mesh-table index (1 or more) of a mesh id, added from the bone banks,
  // then the static banks when new; 0 when no bank holds it.
  int GetMesh(uint32_t id);
  int MeshCount() const { return meshCount_; }
  const FxMeshEntry& Mesh(int index) const { return meshes_[index]; }
  // Paints mesh index at the matrix (null: the transform's own object
  // matrix) with the light selector; a bone mesh is posed for the frame
  // when its whole frame changed, or painted as its instance when it has
  // one.
  void DrawMesh(int index, const sFMatrix* matrix, uint32_t lights, float frame, int layer);
  // For a bone mesh that many objects share: poses it once per whole frame
  // and bakes the pose, placed by the matrix, into its instance, which
  // DrawMesh paints from then on. The sub-mesh count of the painter; 0 for
  // a static mesh.
  int DrawMeshAnimated(int index, const sFMatrix& matrix, uint32_t lights, float frame);

  // The camera of the frame; the paint view starts equal to it.
  void SetView(const sViewport& view);
  // The camera effects paint with (null: back to the frame's camera); the
  // transform follows it.
  void SetPaintView(const sViewport* view);
  const sViewport& GetPaintView() const { return paintView_; }
  sTransformSet* GetTransform() { return &transform_; }

  // The tuning table: a damaged file leaves it empty.
  void LoadFxTable(const char* name);
  const FxTable& Table() const { return table_; }
  const sSpriteHandler* Sprites() const { return sprites_; }
  sSpriteHandler* SpritesRTT() const { return spritesRTT_; }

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
  void SetUpSpriteMaterials();
  template <class T, class Find>
  int FindFirst(uint32_t id, const T** out, Find find) const;

  sViewport view_;
  sViewport paintView_;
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
  FxTable table_;
};
