#include "main/show/snow_spray.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/gfx/material.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>

namespace {

// Half a ski: from the binding to the tip or the tail, m.
constexpr float kHalfSki = 0.9f;
// The body's box round its middle (above the body's place), half sizes.
constexpr float kBodyLift = 0.45f;
const sFVector kBodyHalf{0.35f, 0.45f, 0.35f};
// Ski snow falls; spray floats and slows.
constexpr float kGravity = 0.002f;  // m per tick per tick
constexpr float kSprayDrag = 0.97f;
// The untextured stand-ins for the bank's materials: the lists' blends.
constexpr uint32_t kListFlags[SnowSpray::kLists] = {16729, 16474, 16729, 16474};
constexpr const char* kOverflow[SnowSpray::kLists] = {"", "too much chunks...\n", "too much flashes...\n",
                                                      "too much smoke...\n"};

// Every channel x k / 256, limited to 255.
uint32_t ScaleRgb(uint32_t c, uint32_t k)
{
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::min(255u, ((c >> shift) & 0xFF) * k >> 8) << shift;
  return out;
}

float Spread(float half)
{
  return sFRandom(2 * half) - half;
}

// How hard a ski edges, 0..1: the part of its step that slides sideways,
// full at 0.5 % of the skier's speed.
float Edging(const SkiState& ski, float speed)
{
  return speed > 0.0f ? std::clamp(ski.slide.Length() / (0.005f * speed), 0.0f, 1.0f) : 0.0f;
}

// The list of a kind; -1 for none.
int ListOf(int kind)
{
  switch (kind) {
  case 1: return 0;
  case 2: return 1;
  case 6: return 2;
  case 5: return 3;
  default: return -1;
  }
}

uint32_t WithAlpha(uint32_t rgb, float alpha)
{
  return uint32_t(std::clamp(int(alpha * 255.0f), 0, 255)) << 24 | (rgb & 0xFFFFFF);
}

}  // namespace

SkyTints sDeriveSkyTints(uint32_t first, uint32_t second, bool lit)
{
  SkyTints tints;
  tints.sky = sColorAdd(ScaleRgb(first, 128), 0x080808);
  if (lit) {
    tints.ground = sColorAdd(ScaleRgb(second, 80), 0xA0A0A0);
    tints.sky = sColorAdd(tints.sky, 0x181818);
  } else {
    tints.ground = sColorAdd(ScaleRgb(second, 320), 0x484848);
    tints.sky = sColorAdd(tints.sky, 0x282828);
  }
  return tints;
}

void SnowSpray::Init(sMaterial* const materials[kLists], uint32_t groundTint)
{
  for (SprayRecord& r : pool_)
    r = SprayRecord{{}, {}, 0, 0, 0, -1.0f, 0};
  ring_ = 0;
  nextFlash_ = false;
  groundTint_ = groundTint;
  for (int i = 0; i < kLists; i++) {
    sVERIFY(!lists_[i]);
    lists_[i] = sNEW(ParticleSystem);
    sMaterial* material = materials[i];
    if (!material) {
      material = sNEW(sMaterial);
      material->shadingMode = 1;
      material->flags = kListFlags[i];
    } else {
      material->AddRef();
    }
    lists_[i]->SetMaterial(material, nullptr);
    material->Release();
    lists_[i]->SetCount(0);
  }
}

void SnowSpray::Exit()
{
  for (ParticleSystem*& list : lists_)
    sDelete(list);
}

int SnowSpray::Live() const
{
  int live = 0;
  for (const SprayRecord& r : pool_)
    live += r.life >= 0;
  return live;
}

SprayRecord* SnowSpray::Take()
{
  // The next free record from the ring index on; none in a full pool.
  for (int tries = 0; tries < kPool; tries++) {
    SprayRecord& r = pool_[ring_];
    ring_ = (ring_ + 1) % kPool;
    if (r.life < 0)
      return &r;
  }
  return nullptr;
}

void SnowSpray::Emit(int kind, const sFVector& at, const sFVector& velocity, uint32_t colour)
{
  SprayRecord* r = Take();
  if (!r)
    return;
  float f = sFRandom(1.0f);
  r->position = at;
  r->velocity = velocity;
  r->kind = kind;
  r->colour = colour;
  if (kind == 1) {
    r->life = float(kSprayLife);
    r->size = (f + 1) * 0.03f;
    r->growth = (f + 1) * 0.005f;
  } else {
    r->life = float(kind == 2 ? kChunkLife : kFlashLife);
    r->size = (f + 1) * 0.02f;
    r->growth = 0.0f;
  }
}

void SnowSpray::EmitSpray(const SkierPhysics& physics, float chance)
{
  const sFVector side = sMatrixRow<sFVector>(physics.orientation, 2);
  sFVector velocity = physics.velocity;
  velocity.Scale(0.5f);
  velocity.AddScaled(side, 0.003f);
  for (int i = 0; i < 6; i++) {
    if (physics.crashed) {
      sFVector at = physics.position;
      at.y += kBodyLift;
      at.x += Spread(kBodyHalf.x);
      at.y += Spread(kBodyHalf.y);
      at.z += Spread(kBodyHalf.z);
      Emit(1, at, velocity, 64);
      continue;
    }
    if (sFRandom(1.0f) >= chance)
      continue;
    // A point between a ski's tip and its tail.
    const SkiState& ski = physics.skis[sRandom(2)];
    sFVector at = ski.position;
    at.AddScaled(sMatrixRow<sFVector>(ski.frame, 0), sFRandom(2 * kHalfSki) - kHalfSki);
    Emit(1, at, velocity, 16);
  }
}

void SnowSpray::EmitSkiSnow(const SkierPhysics& physics, float chance)
{
  const sFVector side = sMatrixRow<sFVector>(physics.orientation, 2);
  for (int i = 0; i < 2; i++) {
    const SkiState& ski = physics.skis[i];
    sFVector at;
    if (physics.crashed) {
      at = physics.position;
      at.y += kBodyLift;
      at.x += Spread(0.8f * kBodyHalf.x);
      at.y += Spread(0.8f * kBodyHalf.y);
      at.z += Spread(0.8f * kBodyHalf.z);
    } else {
      if (ski.contact < 0.5f || sFRandom(1.0f) >= chance * Edging(ski, physics.speed))
        continue;
      at = ski.position;
      at.AddScaled(sMatrixRow<sFVector>(ski.frame, 0), -kHalfSki);  // thrown off the tail
    }
    sFVector velocity = physics.velocity;
    velocity.Scale(0.9f + sFRandom(0.3f));
    velocity.AddScaled(side, Spread(0.01f));
    velocity.y += 0.01f + sFRandom(0.01f);
    // The kinds take turns: at most one flash a tick, so that the flash
    // list (64) holds every flash alive (55 ticks).
    nextFlash_ = !nextFlash_;
    // The snow takes the ground's tint, doubled in full light.
    Emit(nextFlash_ ? 6 : 2, at, velocity, ScaleRgb(groundTint_, uint32_t(light_ * 512.0f)));
  }
}

void SnowSpray::SpawnImpact(const sFVector& at, float terrainHeight)
{
  SprayRecord* r = Take();
  if (!r)
    return;
  r->position = sFVector{at.x + Spread(12.5f), at.y + terrainHeight, at.z + Spread(12.5f)};
  r->velocity = sFVector{0, 0, 0};
  r->kind = 5;
  r->life = float(kImpactLife);
  r->growth = 0.01f + sFRandom(0.02f);
  r->size = (sFRandom(1.0f) + 0.5f) * 1.5f;
  r->colour = 18;
}

void SnowSpray::Calc(const SkierPhysics& physics, float light)
{
  light_ = std::clamp(light, 0.0f, 1.0f);
  for (SprayRecord& r : pool_) {
    if (r.life < 0)
      continue;
    r.life -= 1.0f;
    r.position.Add(r.velocity);
    r.size += r.growth;
    if (r.kind == 2 || r.kind == 6)
      r.velocity.y -= kGravity;
    else
      r.velocity.Scale(kSprayDrag);
  }
  float moving = std::clamp((physics.speed * 360.0f - 15.0f) / 60.0f, 0.0f, 1.0f);
  float edge = std::max(Edging(physics.skis[0], physics.speed), Edging(physics.skis[1], physics.speed));
  if (!physics.crashed && moving * edge <= 0.0f)
    return;
  EmitSpray(physics, moving * edge);
  EmitSkiSnow(physics, moving);
}

void SnowSpray::Paint(const sFMatrix& view, const sFVector& eye)
{
  int counts[kLists] = {};
  for (const SprayRecord& r : pool_)
    if (r.life >= 0) {
      int list = ListOf(r.kind);
      if (list >= 0 && ++counts[list] > kListRoom[list])
        sFatal(kOverflow[list]);
    }
  sParticle* out[kLists];
  for (int i = 0; i < kLists; i++) {
    lists_[i]->SetCount(counts[i]);
    out[i] = lists_[i]->Edit();
  }
  for (const SprayRecord& r : pool_) {
    int list = r.life >= 0 ? ListOf(r.kind) : -1;
    if (list < 0)
      continue;
    sParticle& p = *out[list]++;
    p.x = r.position.x;
    p.y = r.position.y;
    p.z = r.position.z;
    p.size = r.size;
    float alpha;
    uint32_t rgb = 0xFFFFFF;
    switch (r.kind) {
    case 1: alpha = float(r.colour) / 255.0f * r.life / float(kSprayLife); break;
    case 2:
      alpha = r.life / float(kChunkLife) * light_;
      rgb = r.colour;
      break;
    case 6:
      alpha = std::min(1.0f, r.life / 6.0f) * light_;
      rgb = r.colour;
      break;
    default: alpha = float(r.colour) / 255.0f * std::min(1.0f, r.life / 70.0f); break;
    }
    p.colour = WithAlpha(rgb, alpha);
  }
  // Each list in full from the eye: the lists are built anew every paint.
  for (ParticleSystem* list : lists_) {
    list->Sort(eye.x, eye.y, eye.z, false, false);
    list->Submit(view, 2);
  }
}
