/*
 * Runs bursts of sparks and glowing particles as a small simulation and draws them as billboards
 * and ribbons. Calc starts emitters when the timer runs out, then steps the shared pool and each
 * emitter; an emitter whose countdown ends refills its sparks and adds particles to the pool.
 * Paint reads the state Calc left, fills one geometry for the pool and one for each emitter, and
 * queues them. The motion advances one step a Calc call, whatever its milliseconds; these drive
 * just the timers.
 */
#include "base/fx/fx_burst_effect.hpp"

#include "base/core/color.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"

#include <algorithm>
#include <cmath>

namespace burst {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kTrailSprite = 7, kPoolSprite = 9;
// The sparks' colours by kind (kind 3 bursts mix kinds 3 and 4).
constexpr uint32_t kSparkColours[5] = {0xFFFFE0A0, 0xFF80C0FF, 0xFFFFA040, 0xFFFF4040, 0xFFFFFFFF};

sFVector RandomDirection()
{
  // An even height and an even angle spread the directions evenly over the sphere. The max keeps
  // rounding from putting a negative number under the root.
  float z = sFRandom(2.0f) - 1.0f;
  float a = sFRandom(2.0f * kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

int Weight(float f)
{
  return std::clamp(sFloorToInt(f * 256.0f), 0, 256);
}

// Fading toward black and transparent over the spark's life.
uint32_t SparkColour(const Spark& spark)
{
  // The weight left fades both colour and alpha: at age 75 of 150 it is 128, an alpha of 127. A
  // life of 0 would divide by zero, hence the max.
  int left = Weight(1.0f - float(spark.age) / float(std::max(spark.life, 1)));
  return (sColorBlend(kSparkColours[spark.kind], 0xFF000000, left) & 0xFFFFFF) | uint32_t(left * 255 / 256) << 24;
}

}  // namespace

void Pool::Add(const Particle& particle)
{
  particles[next] = particle;
  next = (next + 1) % kParticles;
}

void Pool::Step(const float wind[3])
{
  for (Particle& p : particles) {
    if (p.life <= 0)
      continue;
    // Moves with the old velocity first; damping, gravity and wind show from the next step.
    p.position.Add(p.velocity);
    p.velocity.Scale(p.damping);
    p.velocity.y -= p.gravity;
    p.velocity.AddScaled({wind[0], wind[1], wind[2]}, p.drag);
    p.life--;
    p.age++;
  }
}

// The flash grows and whitens; a glow grows and brightens from black and
// darkens again over its life (the sine taken as a weight of 256).
void Look(const Particle& p, float* size, uint32_t* colour)
{
  // A flash of size 80 is 40 wide and half whitened at age 10 of 20. A glow has its full size from
  // age 67 and is brightest at 100 of 200.
  float age = float(p.age);
  if (p.kind == 0) {
    *size = p.size * age * 0.05f;
    *colour = sColorBlend(0xFFFFFFFF, p.colour, Weight(age * 0.05f));
  } else {
    *size = p.size * std::clamp(age * 0.015f, 0.0f, 1.0f);
    *colour = sColorBlend(p.colour, 0xFF000000, Weight(std::sin(age * 0.005f * kPi)));
  }
}

// The caller's array needs room for kParticles billboards, as the whole ring may be alive.
int Pool::Billboards(sBillboard* out) const
{
  int n = 0;
  for (const Particle& p : particles) {
    if (p.life <= 0)
      continue;
    float size;
    uint32_t colour;
    Look(p, &size, &colour);
    out[n++].Init(p.position, size, colour);
  }
  return n;
}

void Emitter::Fire(Pool& pool)
{
  Particle flash = {0, 20, 0, position, {}, 0xFF5060BB, 80.0f, 0.001f, 0.97f, 0.0001f};
  pool.Add(flash);
  for (Spark& spark : sparks) {
    // The whole spark is reset, so a trail still flying from an earlier burst ends here. The first
    // trail point is set below because Step moves on from the newest one.
    spark = Spark{};
    spark.velocity = RandomDirection();
    spark.velocity.Scale((0.35f + sFRandom(0.2f)) * sizeScale);
    spark.kind = kind == 3 ? 3 + sRandom(2) : kind;
    spark.phase = sRandom(96);
    spark.life = 150 + sRandom(150);
    spark.trail[0] = position;
    spark.recorded = 1;
    // The glow starts with its spark's velocity and has the same damping and gravity, so it
    // travels along with it.
    if (spark.kind == 2 || spark.kind == 3) {
      uint32_t colour = spark.kind == 2 ? 0xFFD04000 : 0xFFFF0000;
      pool.Add({1, 200, 0, position, spark.velocity, colour, 1.0f, 0.001f, 0.98f, 0.0001f});
    }
  }
}

// The sparks of kinds 3 and 4 drift twice as much in the wind.
void Emitter::Step(Pool& pool, const float wind[3])
{
  if (countdown > 0)
    countdown--;
  // A countdown of 1 fires in this very step. It goes to -1 first, so a burst fires once, and the
  // new sparks take their first step below.
  if (countdown == 0) {
    countdown = -1;
    Fire(pool);
  }
  const sFVector w{wind[0], wind[1], wind[2]};
  for (Spark& spark : sparks) {
    if (spark.age >= spark.life)
      continue;
    sFVector at = spark.trail[spark.head];
    at.Add(spark.velocity);
    spark.velocity.Scale(0.98f);
    spark.velocity.y -= 0.0001f;
    spark.velocity.AddScaled(w, spark.kind >= 3 ? 0.002f : 0.001f);
    spark.head = (spark.head + 1) % Spark::kTrail;
    spark.trail[spark.head] = at;
    spark.recorded = std::min(spark.recorded + 1, Spark::kTrail);
    spark.age++;
  }
}

}  // namespace burst

using namespace burst;

// The timer starts at 4000 to 5499, so the first burst comes sooner than the later ones.
FxBurstEffect::FxBurstEffect()
    : timer(4000 + sRandom(1500)), pool_(std::make_unique<burst::Pool>()),
      emitters_(std::make_unique<burst::Emitter[]>(kEmitters)),
      billboards_(std::make_unique<sBillboard[]>(burst::Pool::kParticles))
{
}

FxBurstEffect::~FxBurstEffect()
{
  sRelease(poolGeometry_);
  for (sGeometry*& geometry : trailGeometries_)
    sRelease(geometry);
}

bool FxBurstEffect::Init()
{
  // With no placement, transforms must not be read; Calc and Paint return early on a count of 0.
  // Without sprites the materials stay null and Paint leaves their parts out.
  count = owner->FindPlacements(kId, &transforms);
  const sSpriteHandler* sprites = owner->Sprites();
  poolMaterial_ = sprites ? sprites->Material(kPoolSprite) : nullptr;
  trailMaterial_ = sprites ? sprites->Material(kTrailSprite) : nullptr;
  poolGeometry_ = sNEW(sGeometry);
  for (sGeometry*& geometry : trailGeometries_)
    geometry = sNEW(sGeometry);
  return true;
}

void FxBurstEffect::Start(float distance)
{
  const sFVector at{transforms[0].m[3][0], transforms[0].m[3][1], transforms[0].m[3][2]};
  // The first emitter always starts; the second follows with a chance of 3 in 4, the third then 2
  // in 4, the fourth 1 in 4. The first miss ends the loop.
  for (int i = 0; i < kEmitters && sRandom(4) >= i; i++) {
    burst::Emitter& emitter = emitters_[i];
    emitter.position = {at.x + sFRandom(40.0f) - 20.0f, at.y + sFRandom(10.0f) - 5.0f, at.z + sFRandom(40.0f) - 20.0f};
    emitter.countdown = sRandom(100);
    emitter.distance = distance * 3.0f;
    emitter.kind = sRandom(4);
    emitter.sizeScale = 0.5f + sFRandom(1.0f);
  }
  timer = 1000 - sRandom(2000);
}

void FxBurstEffect::Calc(int ms)
{
  if (count == 0)
    return;
  sFVector d = owner->GetPaintView().position;
  d.x -= transforms[0].m[3][0];
  d.y -= transforms[0].m[3][1];
  d.z -= transforms[0].m[3][2];
  // A viewer 600 away gives 500 here, 1500 in the emitter and a ribbon half-width of 0.55. The
  // distance is taken once, at the start.
  float c = std::clamp(d.Length() - 100.0f, 0.0f, 3000.0f);
  // The timer runs on while disabled, so a burst may start as soon as enabled is set again.
  if (timer > kFireAfter && enabled)
    Start(c);
  const float* wind = owner->Wind().wind;
  pool_->Step(wind);
  for (int i = 0; i < kEmitters; i++)
    emitters_[i].Step(*pool_, wind);
  timer += ms;
  elapsed += ms;
}

// A spark's ribbon: every second trail point, newest first, widened across
// the line of sight; far bursts get wider ribbons.
void FxBurstEffect::PaintTrails(burst::Emitter& emitter, sGeometry* geometry, const sFVector& eye)
{
  constexpr int kPoints = Spark::kTrail / 2;
  struct Vertex {
    sFVector position;
    uint32_t colour;
    float u, v;
  };
  float width = 0.25f + emitter.distance * 0.0002f;
  geometry->Begin();
  for (const Spark& spark : emitter.sparks) {
    // A ribbon needs two drawn points, which take four recorded ones.
    if (spark.age >= spark.life || spark.recorded < 4)
      continue;
    int points = std::min(spark.recorded / 2, kPoints);
    uint32_t colour = SparkColour(spark);
    Vertex vertices[2 * kPoints];
    for (int k = 0; k < points; k++) {
      // Twice the ring's length keeps the index from going negative: head 1 and k 1 give 127 % 64
      // = 63 for p and 62 for q.
      const sFVector& p = spark.trail[(spark.head - 2 * k + 2 * Spark::kTrail) % Spark::kTrail];
      const sFVector& q = spark.trail[(spark.head - 2 * k - 1 + 2 * Spark::kTrail) % Spark::kTrail];
      sFVector along, sight, side;
      along.SetSub(p, q);
      sight.SetSub(p, eye);
      side.SetCross(along, sight);
      // Seen end-on the cross product vanishes and the ribbon narrows to nothing there, without a
      // division by zero.
      if (side.Dot(side) > 1e-12f)
        side.Normalize();
      side.Scale(width);
      float u = float(k) / float(kPoints - 1);
      vertices[k] = {{p.x + side.x, p.y + side.y, p.z + side.z}, colour, u, 0.0f};
      vertices[points + k] = {{p.x - side.x, p.y - side.y, p.z - side.z}, colour, u, 1.0f};
    }
    geometry->AddGrid24(vertices, points, 2, points);
  }
  geometry->End();
}

void FxBurstEffect::Paint()
{
  if (count == 0 || !sEng)
    return;
  sFMatrix identity;
  identity.Identity();
  int n = pool_->Billboards(billboards_.get());
  if (n && poolMaterial_) {
    poolGeometry_->Begin();
    poolGeometry_->AddCameraBillboards(billboards_.get(), n);
    poolGeometry_->End();
    sEng->AddJob(poolGeometry_, poolMaterial_, &identity);
  }
  if (!trailMaterial_)
    return;
  const sFVector eye = owner->GetPaintView().position;
  for (int i = 0; i < kEmitters; i++) {
    PaintTrails(emitters_[i], trailGeometries_[i], eye);
    sEng->AddJob(trailGeometries_[i], trailMaterial_, &identity);
  }
}
