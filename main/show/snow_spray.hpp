#pragma once
// SnowSpray: the race effect's snow thrown up by the skier. A pool of 2048
// records is stepped every tick (emitted from the skis while the skier
// moves on his edges, from the body while he lies crashed), and painted as
// a particle layer: the live records sorted by kind into four lists, faded
// by their life and drawn by one particle system each.
//
// Emission, per tick (ours: the chances follow the speed and the edges):
// - spray (kind 1, life 140 ticks): with v = clamp((speed - 15 km/h) / 60,
//   0, 1) and e the harder edging of the two skis (the part of a ski's step
//   that slides sideways, full at 0.5 % of the speed), up to six records,
//   each taken with chance v x e, at random points between a ski's tip and
//   tail; crashed, six from the body with a random spread.
// - ski snow (kind 2, life 35, or kind 6, life 55, taking turns): one per
//   ski on the snow with chance v x its edging, thrown off its tail;
//   crashed, two from the body.
// A record is taken only when its life is over (the ring index wraps at
// the pool's end); a full pool emits nothing more.
//
// The four lists, each on its sprite of the effect bank:
//   0 spray (kind 1), sprite 10 (soft puffs): room for the whole pool;
//     alpha = its colour word x life / 140
//   1 chunks (kind 2), sprite 12 (chunks): room for the whole pool; the
//     ground tint times twice the race's light (at the skier, when it was
//     thrown), alpha life / 35 x the light
//   2 flashes (kind 6), sprite 11 (flakes): 64, more than the emission can
//     keep alive (at most one a tick, for 56 ticks); coloured as the
//     chunks, opaque x the light, fading out over its last 6 ticks
//   3 smoke (kind 5, impact snow), sprite 13 (smoke): 640; alpha = its
//     colour word, fading out over its last 70 ticks
// A list that overflows is fatal ("too much chunks...", "too much
// flashes...", "too much smoke...").

#include "base/core/vector.hpp"
#include "base/draw/particle_system.hpp"

#include <cstdint>

class SkierPhysics;
class sMaterial;

// One record of the pool (44 bytes).
struct SprayRecord {
  sFVector position;
  sFVector velocity;
  float size;
  float growth;
  int32_t kind;  // 1 spray, 2 and 6 ski snow, 5 impact snow
  float life;    // ticks left; negative: free
  uint32_t colour;
};
static_assert(sizeof(SprayRecord) == 44);

// The level's two colours turned into the sky and the ground tints; with
// either lighting flag the ground is brighter and the sky less lifted.
struct SkyTints {
  uint32_t sky, ground;
};
SkyTints sDeriveSkyTints(uint32_t first, uint32_t second, bool lit);

class SnowSpray {
public:
  static constexpr int kPool = 2048;
  static constexpr int kLists = 4;
  static constexpr int kListRoom[kLists] = {kPool + 4, kPool, 64, 640};
  static constexpr int kSprayLife = 140, kChunkLife = 35, kFlashLife = 55, kImpactLife = 400;

  // A free pool, the lists' particle systems on the materials (null: an
  // untextured one of the same blend each), the ground tint for the ski
  // snow.
  void Init(sMaterial* const materials[kLists], uint32_t groundTint);
  void Exit();
  // One tick: every live record moves, grows and ages; then the physics'
  // skis (or body) emit. `light` is the race's light at the skier (0..1).
  void Calc(const SkierPhysics& physics, float light);
  // Impact snow: a cloud at a point, spread up to 12.5 either way across,
  // raised by the terrain height there.
  void SpawnImpact(const sFVector& at, float terrainHeight);
  // The particle layer: the lists built, sorted from the eye and submitted
  // with the view (world to camera) matrix.
  void Paint(const sFMatrix& view, const sFVector& eye);

  const SprayRecord* Records() const { return pool_; }
  int Live() const;
  // The lists of the last paint.
  const ParticleSystem& List(int list) const { return *lists_[list]; }

private:
  SprayRecord* Take();
  void Emit(int kind, const sFVector& at, const sFVector& velocity, uint32_t colour);
  void EmitSpray(const SkierPhysics& physics, float chance);
  void EmitSkiSnow(const SkierPhysics& physics, float chance);

  SprayRecord pool_[kPool] = {};
  int ring_ = 0;
  bool nextFlash_ = false;
  uint32_t groundTint_ = 0;
  float light_ = 1.0f;
  ParticleSystem* lists_[kLists] = {};
};
