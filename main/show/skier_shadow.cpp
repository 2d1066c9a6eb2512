/*
 * Places the shadow and draws it as stacked particles. ShadowUnder turns height and light into a
 * centre and an alpha; Paint lays its passes over that spot. Init must come before Paint, which
 * writes into the particle system made there.
 */
#include "main/show/skier_shadow.hpp"

#include "base/core/memory.hpp"
#include "base/draw/particle_system.hpp"

#include <algorithm>
#include <cmath>

ShadowSpot ShadowUnder(const sFVector& skis, float ground, float light)
{
  const float h = std::max(skis.y - ground - 0.02f, 0.0f);
  const sFVector& l = SkierShadow::kLight;
  // Dividing by the light's level length makes the shift exactly 1.3 h: skis 1.02 m above the
  // ground give h = 1 and move it by about 1.11 in x and 0.67 in z.
  const float across = 1.3f * h / std::sqrt(l.x * l.x + l.z * l.z);
  const int alpha = std::clamp(int(192.0f * light), 0, 255);
  return {{skis.x + l.x * across, ground, skis.z + l.z * across}, uint32_t(alpha) << 24};
}

void SkierShadow::Init(sMaterial* material)
{
  Exit();
  blob_ = sNEW(ParticleSystem);
  blob_->SetMaterial(material, nullptr);
  blob_->SetCount(kPasses);
}

void SkierShadow::Exit()
{
  sDelete(blob_);
}

void SkierShadow::Paint(const sFMatrix& view, const ShadowSpot& spot, const sFVector& heading)
{
  float length = std::sqrt(heading.x * heading.x + heading.z * heading.z);
  sFVector along = length > 1e-6f ? sFVector{heading.x / length, 0.0f, heading.z / length} : sFVector{0, 0, -1};
  // Spanned so that it faces up: across x along is the world's up.
  sFMatrix axes;
  axes.Identity();
  const float rows[2][3] = {{-along.z * kWidth, 0.0f, along.x * kWidth}, {along.x * kLength, 0.0f, along.z * kLength}};
  for (int row = 0; row < 2; row++)
    for (int i = 0; i < 3; i++)
      axes.m[row][i] = rows[row][i];
  sParticle* passes = blob_->Edit();
  // Full light gives 192, so 64 a pass at sizes 1.5, 1 and 0.5. The division drops the remainder,
  // so an alpha below 3 leaves the passes at 0.
  const uint32_t alpha = (spot.colour >> 24) / kPasses;
  for (int pass = 0; pass < kPasses; pass++) {
    sParticle& p = passes[pass];
    p.x = spot.centre.x;
    p.y = spot.centre.y;
    p.z = spot.centre.z;
    p.size = float(kPasses - pass) * 0.5f;
    p.colour = alpha << 24;
  }
  blob_->Submit(view, 5, &axes);
}
