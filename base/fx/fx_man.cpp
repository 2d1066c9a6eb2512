#include "base/fx/fx_man.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/fixed_math.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/fx/fx_placements.hpp"

#include <cmath>

namespace {

// The object when it is of the class; else it is released and the load is
// an assertion.
template <class T>
T* Typed(sSimpleObject* object, uint32_t code)
{
  bool ok = object && object->GetClass() == code;
  if (!ok)
    sRelease(object);
  sVERIFY(ok);
  return static_cast<T*>(object);
}

// Loads one broker file that must hold an object of the class.
template <class T>
T* LoadTyped(const char* name, uint32_t code)
{
  return Typed<T>(sBrokerInstance->LoadFile(name), code);
}

// Angles are whole Angle16 units, rounded toward negative infinity as the
// engine's rounding mode does.
float SinOf(float angle)
{
  return sFSinA(Angle16(int64_t(std::floor(angle))));
}

float CosOf(float angle)
{
  return sFCosA(Angle16(int64_t(std::floor(angle))));
}

}  // namespace

FxMan::FxMan()
{
  view_.Init();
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
    FxEffect* effect = effects_;
    effects_ = effect->next;
    sDelete(effect);
  }
  for (int i = 0; i < kBanks; i++) {
    sRelease(placements_[i]);
    sRelease(staticBanks_[i]);
    sRelease(boneBanks_[i]);
  }
  sRelease(sprites_);
  sRelease(spritesRTT_);
  // The mesh entries point into the banks just released.
  placementCount_ = staticCount_ = boneCount_ = 0;
  for (FxMeshEntry& entry : meshes_)
    entry = {};
  meshCount_ = 1;
}

void FxMan::LoadPlacements(const char* name)
{
  sVERIFY(placementCount_ < kBanks);
  sSimpleObject* object = sBrokerInstance->LoadFile(name);
  if (object)
    placements_[placementCount_++] = Typed<FxPlacements>(object, sClassCode::FxPlacements);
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
  windPhase_ = phase;
  windStrength_ = strength;
  windGustiness_ = gustiness;
}

void FxMan::UpdateWind(int ms)
{
  float t = float(wind_.time);
  float s = windStrength_;
  wind_.gust = SinOf(t * 5.3435116f) * SinOf(t * 9.012876f) * SinOf(t * 24.137932f) * windGustiness_ * s * 4.0f;
  wind_.phase +=
      (SinOf(t * 2.217529f) + SinOf(t * 1.2448133f) + SinOf(t * 4.496788f) + SinOf(t * 9.859155f)) * 0.25f *
      0.00390625f;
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
  wind_.change = wind_.magnitude - wind_.previousMagnitude;
  wind_.previousMagnitude = wind_.magnitude;
  float sum = 0.0f;
  for (int i = 0; i < 3; i++) {
    wind_.drift[i] += wind_.wind[i];
    sum += std::fabs(wind_.drift[i]);
  }
  if (sum > 100000.0f)
    wind_.drift[0] = wind_.drift[1] = wind_.drift[2] = 0.0f;
  wind_.time += ms;
}

void FxMan::AddEffect(FxEffect* effect)
{
  sVERIFY(effect);
  effect->owner = this;
  effect->next = effects_;
  effects_ = effect;
}

// The sprite banks hold no materials yet, so there is nothing to set up
// on them before the effects start.
void FxMan::InitEffects()
{
  for (FxEffect* effect = effects_; effect; effect = effect->next) {
    if (effect->Init()) {
      effect->active = 1;
      effect->PostInit();
    } else {
      sDPrintF("Error: Init Failed for effect 0x%08x\n", uint32_t(uintptr_t(effect)));
    }
  }
}

int FxMan::FindPoints(uint32_t id, const FxPoint** out) const
{
  for (int i = 0; i < placementCount_; i++) {
    if (!placements_[i])
      continue;
    int count = placements_[i]->FindPoints(id, out);
    if (count)
      return count;
  }
  if (out)
    *out = nullptr;
  return 0;
}

int FxMan::GetMesh(uint32_t id)
{
  sDPrintF("GetMesh 0x%08x\n", id);
  sVERIFY(meshCount_ < kMeshes);
  for (int i = 0; i < meshCount_; i++)
    if (meshes_[i].id == id)
      return i;
  for (int bank = 0; bank < boneCount_; bank++)
    if (boneBanks_[bank] && boneBanks_[bank]->HasSubMesh(id)) {
      meshes_[meshCount_] = {nullptr, boneBanks_[bank], id, bank, -1, nullptr};
      return meshCount_++;
    }
  for (int bank = 0; bank < staticCount_; bank++) {
    if (!staticBanks_[bank])
      continue;
    sStaticPart* parts = staticBanks_[bank]->TakeParts(id, 0xFFFFFFFF);
    if (parts) {
      meshes_[meshCount_] = {staticBanks_[bank], nullptr, id, -1, -1, parts};
      return meshCount_++;
    }
  }
  return 0;
}

void FxMan::SetView(const sViewport& view)
{
  view_ = view;
  transform_.SetFromViewport(view_, nullptr);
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
  UpdateWind(ms);
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Calc(ms);
}

void FxMan::Key(uint32_t key)
{
  for (FxEffect* effect = effects_; effect; effect = effect->next)
    if (effect->active)
      effect->Key(key);
}
