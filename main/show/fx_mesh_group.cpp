/*
 * Thickens the race's fog by the skier's distance to the nearest of a few marked stretches. Init
 * fixes the stretches, Calc stores the distances for a position, and Fade and Faded only read
 * them, so they reflect the last Calc.
 */
#include "main/show/fx_mesh_group.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The distance from p to the segment a-b.
float SegmentDistance(const sFVector& p, const sFVector& a, const sFVector& b)
{
  sFVector ab, ap;
  ab.SetSub(b, a);
  ap.SetSub(p, a);
  const float length2 = ab.Dot(ab);
  // The clamp makes the nearest point an end when p lies beyond it; a stretch of no length is
  // measured as the point a.
  const float t = length2 > 0.0f ? std::clamp(ap.Dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
  ap.AddScaled(ab, -t);
  return ap.Length();
}

}  // namespace

void FxMeshGroup::Init(std::span<const sFMatrix> placements, const std::function<float(const sFVector&)>& height)
{
  sVERIFYMSG(placements.size() <= size_t(kMost), "too many fx mesh group placements");
  count_ = int(placements.size());
  for (int i = 0; i < count_; i++) {
    const sFMatrix& m = placements[size_t(i)];
    for (int end = 0; end < 2; end++) {
      const float along = end ? kHalfLength : -kHalfLength;
      sFVector& p = stretches_[i].ends[end];
      // Row 3 of the matrix is the position, row 2 its z axis.
      p.Set(m.m[3][0] + m.m[2][0] * along, m.m[3][1] + m.m[2][1] * along, m.m[3][2] + m.m[2][2] * along);
      p.y = height(p);
    }
    // At 100 the fade is 100 x 0.015 - 0.3 = 1.2, clamped to 1, so the fog is unchanged before the
    // first Calc.
    stretches_[i].distance = kFadeDistance;
  }
}

void FxMeshGroup::Calc(const sFVector& skier)
{
  for (int i = 0; i < count_; i++)
    stretches_[i].distance = SegmentDistance(skier, stretches_[i].ends[0], stretches_[i].ends[1]);
}

float FxMeshGroup::Fade() const
{
  float fade = 1.0f;
  // A distance of 50 gives 0.45; without stretches the result stays 1.
  for (int i = 0; i < count_; i++)
    fade = std::min(fade, std::clamp(stretches_[i].distance * 0.015f - 0.3f, 0.0f, 1.0f));
  return fade;
}

RaceFog FxMeshGroup::Faded(const RaceFog& fog) const
{
  const float toward = 1.0f - Fade();
  RaceFog faded = fog;
  // With fade 0.45 toward is 0.55, and a near distance of 100 becomes 100 + 1400 x 0.55 = 870.
  faded.nearDistance += (kMist.nearDistance - fog.nearDistance) * toward;
  faded.farDistance += (kMist.farDistance - fog.farDistance) * toward;
  faded.tint = int(std::lround(float(fog.tint) + float(kMistTint - fog.tint) * toward));
  return faded;
}
