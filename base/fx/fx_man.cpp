/*
 * Owns the scenery effects and the banks they draw from, and supplies their wind, placements,
 * meshes and view. Banks are loaded and effects added first; InitEffects then prepares the sprite
 * materials and initialises each effect, and the passes reach just those that succeeded. Meshes
 * are handed out as indices into a table whose slot 0 stands for none, and DrawMesh paints by
 * index with the shared transform. Clear tears all this down, so earlier mesh indices no longer
 * hold.
 */
#include "base/fx/fx_man.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/fixed_math.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/rounding.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/gfx/material.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Loads one broker file that must hold an object of the class; a file that
// is missing, fails its read or holds another class is an assertion naming
// it.
template <class T>
T* LoadTyped(const char* name, uint32_t code)
{
  sSimpleObject* object = sBrokerInstance->LoadFile(name);
  // The class code has to match before the static_cast below, which checks nothing at run time.
  bool ok = object && object->GetClass() == code;
  if (!ok) {
    sRelease(object);
    char message[320];
    std::snprintf(message, sizeof message, "fx: cannot load %s", name);
    sVERIFYMSG(ok, message);
  }
  return static_cast<T*>(object);
}

// One row of the effect sprite bank's material set-up; -1 leaves a value.
struct SpriteMaterialRow {
  int first, last;
  int priority;
  int shading;
  uint32_t flags;
  uint32_t texture0;  // the texture-0 word, or with kOr its bits added
  bool dropState;
};
constexpr uint32_t kKeep = 0xFFFFFFFF;
constexpr uint32_t kOr = 0x80000000;

// In this order, after every sprite 0-30 got flag 0x4000. The glare's
// sprites also draw both faces (0x8): camera-facing billboards run
// clockwise on screen, which the device's culling drops.
constexpr SpriteMaterialRow kSpriteMaterials[] = {
    {0, 0, 1, -1, 0x4041, kKeep, false},
    {1, 1, 118, 3, 0x4032, kOr | 0x200, true},
    {2, 2, 118, 3, 0x4011, kOr | 0x200, true},
    {3, 6, 122, 3, 0x32 | 0x8, kOr | 0x200, true},
    {13, 30, 97, 3, 0x4109, 0x304, false},
    {7, 7, 124, 4, 0x401A, 0x304, false},
    {9, 9, 124, 4, 0x401A, 0x304, false},
};
constexpr int kEffectSprites = 31;
constexpr int kRTTSprites = 4;

void Apply(sMaterial* material, const SpriteMaterialRow& row)
{
  if (row.priority >= 0)
    material->drawPriority = row.priority;
  if (row.shading >= 0)
    material->shadingMode = row.shading;
  // Flags are replaced, not merged, so a row must repeat 0x4000 to keep it; sprites 3 to 6 end
  // with 0x3A.
  material->flags = row.flags;
  // kKeep contains the kOr bit too, so it has to be ruled out first. With kOr | 0x200 an existing
  // 0x104 becomes 0x304, while a row holding plain 0x304 replaces the word.
  if (row.texture0 != kKeep)
    material->texParam[0] = row.texture0 & kOr ? material->texParam[0] | (row.texture0 & ~kOr) : row.texture0;
  if (row.dropState)
    material->ReleaseDeviceState();
}

// The second texture of a burst material: texture 0 of the source, word
// 0x304.
void SetSecondTexture(sMaterial* material, const sMaterial* source)
{
  material->SetTexture(1, source->textures[0]);
  material->texParam[1] = 0x304;
}

// Angles are whole Angle16 units, rounded toward negative infinity as the
// engine's rounding mode does.
float SinOf(float angle)
{
  return sFSinA(Angle16(sFloorToInt(angle)));
}

float CosOf(float angle)
{
  return sFCosA(Angle16(sFloorToInt(angle)));
}

}  // namespace

FxMan::FxMan()
{
  view_.Init();
  paintView_.Init();
  transform_.Init();
  transform_.SetFromViewport(view_, nullptr);
}

FxMan::~FxMan()
{
  Clear();
}

void FxMan::Clear()
{
  while (effects_) {
    // The next pointer is read before the effect holding it is deleted. Effects go before the
    // banks, since they may keep pointers obtained from the Find methods.
    FxEffect* effect = effects_;
    effects_ = effect->next;
    sDelete(effect);
  }
  // The mesh entries point into the banks about to go.
  for (int i = 1; i < meshCount_; i++)
    if (meshes_[i].instance)
      meshes_[i].bonePainter->ReleaseInstance(meshes_[i].instance);
  for (int i = 0; i < kBanks; i++) {
    sRelease(placements_[i]);
    sRelease(staticBanks_[i]);
    sRelease(boneBanks_[i]);
  }
  sRelease(sprites_);
  sRelease(spritesRTT_);
  table_.Clear();
  placementCount_ = staticCount_ = boneCount_ = 0;
  for (FxMeshEntry& entry : meshes_)
    entry = {};
  meshCount_ = 1;
}

void FxMan::LoadPlacements(const char* name)
{
  sVERIFY(placementCount_ < kBanks);
  placements_[placementCount_++] = LoadTyped<FxPlacements>(name, sClassCode::FxPlacements);
}

sBonePainter* FxMan::LoadBoneMeshes(const char* name)
{
  sVERIFY(boneCount_ < kBanks);
  sBonePainter* bank = LoadTyped<sBonePainter>(name, sClassCode::BonePainter);
  boneBanks_[boneCount_++] = bank;
  return bank;
}

sStaticPainter* FxMan::LoadStaticMeshes(const char* name, const sLightSet*)
{
  sVERIFY(staticCount_ < kBanks);
  sStaticPainter* bank = LoadTyped<sStaticPainter>(name, sClassCode::StaticPainter);
  staticBanks_[staticCount_++] = bank;
  return bank;
}

sSpriteHandler* FxMan::LoadSprites(const char* name)
{
  if (sprites_)
    sFatal("FXMAN: Sprites already loaded!\n");
  sprites_ = LoadTyped<sSpriteHandler>(name, sClassCode::SpriteHandler);
  return sprites_;
}

sSpriteHandler* FxMan::LoadSpritesRTT(const char* name)
{
  if (spritesRTT_)
    sFatal("FXMAN: Sprites already loaded!\n");
  spritesRTT_ = LoadTyped<sSpriteHandler>(name, sClassCode::SpriteHandler);
  return spritesRTT_;
}

void FxMan::SetWind(float phase, float strength, float gustiness)
{
  wind_ = {};
  wind_.phase = phase;
  // wind_.phase wanders with each update, while windPhase_ keeps the starting value.
  windPhase_ = phase;
  windStrength_ = strength;
  windGustiness_ = gustiness;
}

void FxMan::UpdateWind(int ms)
{
  float t = float(wind_.time);
  float s = windStrength_;
  wind_.gust = SinOf(t * 5.3435116f) * SinOf(t * 9.012876f) * SinOf(t * 24.137932f) * windGustiness_ * s * 4.0f;
  // Four sines times 0.25 and 1/256 shift the phase by at most 1/256 per call, however many
  // milliseconds have passed.
  wind_.phase +=
      (SinOf(t * 2.217529f) + SinOf(t * 1.2448133f) + SinOf(t * 4.496788f) + SinOf(t * 9.859155f)) * 0.25f *
      0.00390625f;
  // At time 0 the sines vanish, leaving (strength + 1) times 0.6, or 1.2 for strength 1. Strength
  // 0 removes the gusts and ripple as well, so a steady 0.6 remains.
  wind_.speed = ((2.0f * SinOf(t * 14.285714f + 0.1f) + 1.5f * SinOf(t * 31.343283f + 0.3f) +
                  3.0f * SinOf(t * 9.012876f + 0.5f) + SinOf(t * 2.811245f + 0.2f)) *
                     0.25f * s +
                 wind_.gust) *
                    0.15f +
                (s + 1.0f) * 0.6f;
  float a = wind_.phase * 10500.0f;
  wind_.wind[0] = -SinOf(a) * wind_.speed;
  wind_.wind[1] = 0.0f;
  wind_.wind[2] = CosOf(a) * wind_.speed;
  wind_.magnitude = std::sqrt(wind_.wind[0] * wind_.wind[0] + wind_.wind[2] * wind_.wind[2]);
  // Taken before the previous magnitude is overwritten, or the difference would come out 0.
  wind_.change = wind_.magnitude - wind_.previousMagnitude;
  wind_.previousMagnitude = wind_.magnitude;
  float sum = 0.0f;
  for (int i = 0; i < 3; i++) {
    wind_.drift[i] += wind_.wind[i];
    sum += std::fabs(wind_.drift[i]);
  }
  // Drift grows by the wind once per call, and restarting it keeps small steps from being lost to
  // float precision. A steady 1.2 along one axis gets there after some 83,000 calls; users of the
  // drift see a jump then.
  if (sum > 100000.0f)
    wind_.drift[0] = wind_.drift[1] = wind_.drift[2] = 0.0f;
  wind_.time += ms;
}

// Takes ownership: Clear deletes the effect. Insertion is at the head, so passes run in reverse
// order of adding. Add an effect once only; adding the head again would make its next pointer
// refer to itself and the passes would loop forever.
void FxMan::AddEffect(FxEffect* effect)
{
  sVERIFY(effect);
  effect->owner = this;
  effect->next = effects_;
  effects_ = effect;
}

void FxMan::SetUpSpriteMaterials()
{
  if (sprites_) {
    sVERIFY(sprites_->SpriteCount() >= kEffectSprites);
    // No table row covers sprites 8 and 10 to 12, so this flag is the one change they get.
    for (int i = 0; i < kEffectSprites; i++)
      sprites_->Material(i)->flags |= 0x4000;
    for (const SpriteMaterialRow& row : kSpriteMaterials)
      for (int i = row.first; i <= row.last; i++)
        Apply(sprites_->Material(i), row);
    // Sprite 7 borrows its second texture from sprite 8, while sprite 9 reuses its own first one.
    SetSecondTexture(sprites_->Material(7), sprites_->Material(8));
    SetSecondTexture(sprites_->Material(9), sprites_->Material(9));
  }
  if (spritesRTT_) {
    sVERIFY(spritesRTT_->SpriteCount() >= kRTTSprites);
    for (int i = 0; i < kRTTSprites; i++)
      spritesRTT_->Material(i)->flags |= 0x4000;
    spritesRTT_->Material(0)->drawPriority = 100;
    spritesRTT_->Material(0)->flags = 0x4042;
    spritesRTT_->Material(1)->drawPriority = 0;
    spritesRTT_->Material(2)->drawPriority = 1;
  }
}

// An effect whose Init fails stays in the list but is skipped by the passes, and Clear still
// deletes it. PostInit runs straight after the effect's own Init, when effects further down the
// list are not yet initialised.
void FxMan::InitEffects()
{
  SetUpSpriteMaterials();
  for (FxEffect* effect = effects_; effect; effect = effect->next) {
    if (effect->Init()) {
      effect->active = 1;
      effect->PostInit();
    } else {
      sDPrintF("Error: Init Failed for effect 0x%08x\n", uint32_t(uintptr_t(effect)));
    }
  }
}

// Banks are searched in load order and the first with a match supplies the whole result; matches
// from several banks are not joined. Without a match a given out pointer is set to null.
template <class T, class Find>
int FxMan::FindFirst(uint32_t id, const T** out, Find find) const
{
  for (int i = 0; i < placementCount_; i++) {
    if (!placements_[i])
      continue;
    int count = (placements_[i]->*find)(id, out);
    if (count)
      return count;
  }
  if (out)
    *out = nullptr;
  return 0;
}

int FxMan::FindPlacements(uint32_t id, const sFMatrix** out) const
{
  return FindFirst(id, out, &FxPlacements::FindTransforms);
}

int FxMan::FindBillboards(uint32_t id, const sBillboard** out) const
{
  return FindFirst(id, out, &FxPlacements::FindBillboards);
}

int FxMan::FindPaths(uint32_t id, const std::unique_ptr<FxPath>** out) const
{
  return FindFirst(id, out, &FxPlacements::FindPaths);
}

int FxMan::FindPoints(uint32_t id, const FxPoint** out) const
{
  return FindFirst(id, out, &FxPlacements::FindPoints);
}

// Registers a mesh on first request and returns the same index for later ones. Bone banks are
// searched before static ones, so an id held by both becomes a bone mesh. The result 0 means not
// found, and DrawMesh refuses it, so callers have to test for it.
int FxMan::GetMesh(uint32_t id)
{
  sDPrintF("GetMesh 0x%08x\n", id);
  sVERIFY(meshCount_ < kMeshes);
  for (int i = 0; i < meshCount_; i++)
    if (meshes_[i].id == id)
      return i;
  for (int bank = 0; bank < boneCount_; bank++)
    if (boneBanks_[bank] && boneBanks_[bank]->HasSubMesh(id)) {
      // The last frame starts at -1, so a first draw at frame 0 still runs Animate.
      meshes_[meshCount_] = {nullptr, boneBanks_[bank], id, bank, -1, nullptr, nullptr};
      return meshCount_++;
    }
  for (int bank = 0; bank < staticCount_; bank++) {
    if (!staticBanks_[bank])
      continue;
    sStaticPart* parts = staticBanks_[bank]->TakeParts(id, 0xFFFFFFFF);
    if (parts) {
      meshes_[meshCount_] = {staticBanks_[bank], nullptr, id, -1, -1, parts, nullptr};
      return meshCount_++;
    }
  }
  return 0;
}

void FxMan::DrawMesh(int index, const sFMatrix* matrix, uint32_t lights, float frame, int layer)
{
  sVERIFY(index > 0 && index < meshCount_);
  FxMeshEntry& entry = meshes_[index];
  sTransformSet placed;
  sTransformSet* view = &transform_;
  if (matrix) {
    // The object matrix goes into a copy, leaving the shared transform unchanged for the next
    // draw.
    placed = transform_;
    placed.SetObjectMatrix(*matrix);
    placed.UpdateModelView();
    view = &placed;
  }
  if (!entry.bonePainter) {
    entry.staticPainter->PaintParts(view, entry.parts, lights);
    return;
  }
  entry.bonePainter->lightSelector = lights;
  // Once DrawMeshAnimated has made an instance, this entry is painted from it, and frame and layer
  // have no effect.
  if (entry.instance) {
    entry.bonePainter->PaintInstance(entry.instance, view, entry.id, 1);
    return;
  }
  int whole = sFloorToInt(frame);
  // Animation moves in whole frames: drawing at 3.2 and then at 3.9 calls Animate once.
  if (whole != entry.lastFrame) {
    entry.lastFrame = whole;
    entry.bonePainter->Animate(whole, 0, whole, nullptr);
  }
  entry.bonePainter->Paint(view, entry.id, 1, nullptr, layer);
}

// Prepares the instance that DrawMesh later paints; the entry holds it until Clear. The result is
// 0 for a static mesh, the frame number when the whole frame is unchanged, and otherwise the
// bank's sub-mesh count.
int FxMan::DrawMeshAnimated(int index, const sFMatrix& matrix, uint32_t lights, float frame)
{
  sVERIFY(index > 0 && index < meshCount_);
  FxMeshEntry& entry = meshes_[index];
  if (!entry.bonePainter)
    return 0;
  if (!entry.instance)
    entry.instance = entry.bonePainter->CreateInstance(entry.id, 0);
  entry.bonePainter->lightSelector = lights;
  int whole = sFloorToInt(frame);
  if (whole == entry.lastFrame)
    return whole;
  entry.lastFrame = whole;
  entry.bonePainter->Animate(whole, 0, whole, nullptr);
  sTransformSet placed = transform_;
  placed.SetObjectMatrix(matrix);
  placed.UpdateModelView();
  entry.bonePainter->SkinInstance(entry.instance, &placed, whole, 0);
  return entry.bonePainter->SubMeshCount();
}

void FxMan::SetView(const sViewport& view)
{
  view_ = view;
  SetPaintView(nullptr);
}

// Leaves view_ alone, so a later call with null returns to the view given to SetView. The
// transform is rebuilt each time because DrawMesh starts from it.
void FxMan::SetPaintView(const sViewport* view)
{
  paintView_ = view ? *view : view_;
  transform_.SetFromViewport(paintView_, nullptr);
}

void FxMan::LoadFxTable(const char* name)
{
  // Cleared before loading, so a failed load leaves an empty table rather than the previous one.
  table_.Clear();
  int size = 0;
  void* data = LoadPackFile(name, &size);
  if (!data)
    return;
  // Only whole words are kept: 10 bytes give 2 words. The copy lets the file buffer be freed here
  // while the table takes over the vector.
  std::vector<uint32_t> words(size_t(size) / 4);
  if (!words.empty())
    std::memcpy(words.data(), data, words.size() * 4);
  sFreeMem(data);
  table_.Load(std::move(words));
}

void FxMan::PrePaint()
{
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->PrePaint();
}

void FxMan::Paint()
{
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Paint();
}

void FxMan::Paint2D()
{
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Paint2D();
}

bool FxMan::PreCalc()
{
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->PreCalc();
  return false;
}

void FxMan::Calc(int ms)
{
  // The wind moves first, so every active effect's Calc sees the same new values.
  UpdateWind(ms);
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Calc(ms);
}

void FxMan::Key(uint32_t key)
{
  // Key returns nothing, so no effect can keep a key from the others.
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Key(key);
}
