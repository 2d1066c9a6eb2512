#pragma once
// FxBurstEffect: timed bursts in the sky near the first placed transform
// of group 0x1300. Every 5 to 7 seconds one to four emitters fire, each
// throwing 128 sparks that leave ribbon trails and a flash, with glowing
// particles from a shared ring of 2048.

#include "base/core/vector.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/gfx/draw_list.hpp"

#include <cstdint>
#include <memory>

class sGeometry;
class sMaterial;
struct sFMatrix;

namespace burst {

struct Particle {
  int kind;  // 0 flash, 1 glow
  int life;  // steps left
  int age;   // steps lived
  sFVector position, velocity;
  uint32_t colour;
  float size, drag, damping, gravity;
};

// The particles in a ring: a new one takes the oldest slot.
struct Pool {
  static constexpr int kParticles = 2048;

  void Add(const Particle& particle);
  // One step in the wind of every living particle.
  void Step(const float wind[3]);
  // The billboards of the living particles, sized and coloured by kind
  // and age; their count.
  int Billboards(sBillboard* out) const;

  Particle particles[kParticles] = {};
  int next = 0;
};

// The size and colour of a particle at its age.
void Look(const Particle& particle, float* size, uint32_t* colour);

struct Spark {
  static constexpr int kTrail = 64;  // the ring of positions; every second is drawn

  int kind = 0;
  int age = 0;
  int phase = 0;
  int life = 0;  // steps; 0 idle
  int head = 0;  // the newest trail point
  int recorded = 0;
  sFVector velocity = {};
  sFVector trail[kTrail] = {};
};

struct Emitter {
  static constexpr int kSparks = 128;

  // Counts the start down; at 0 it fires into the pool. Then steps the
  // sparks.
  void Step(Pool& pool, const float wind[3]);
  void Fire(Pool& pool);

  sFVector position = {};
  int countdown = -1;  // steps to the start; -1 idle
  int kind = 0;
  float distance = 0.0f;  // widens the trails of far bursts
  float sizeScale = 1.0f;
  Spark sparks[kSparks];
};

}  // namespace burst

class FxBurstEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1300;
  static constexpr int kEmitters = 4;
  static constexpr int kFireAfter = 6000;  // ms of the burst timer

  FxBurstEffect();
  ~FxBurstEffect() override;
  bool Init() override;
  void Paint() override;
  void Calc(int ms) override;

  uint8_t enabled = 1;  // set by the race every frame; off, no new burst starts
  int timer;            // ms
  int elapsed = 0;
  int count = 0;
  const sFMatrix* transforms = nullptr;

  const burst::Emitter& Emitter(int i) const { return emitters_[i]; }
  const burst::Pool& Pool() const { return *pool_; }

private:
  void Start(float distance);
  void PaintTrails(burst::Emitter& emitter, sGeometry* geometry, const sFVector& eye);

  std::unique_ptr<burst::Pool> pool_;
  std::unique_ptr<burst::Emitter[]> emitters_;
  std::unique_ptr<sBillboard[]> billboards_;  // live until the frame is painted
  sMaterial* poolMaterial_ = nullptr;
  sMaterial* trailMaterial_ = nullptr;
  sGeometry* poolGeometry_ = nullptr;
  sGeometry* trailGeometries_[kEmitters] = {};
};
