/*
 * Turns the weather's fog value into colour, distances and light tint, and writes all but the tint
 * into a view.
 */
#include "main/show/race_fog.hpp"

#include "base/gfx/viewport.hpp"

#include <algorithm>
#include <cmath>

RaceFog FogForWeather(float fog, const FogValues& clear, const FogValues& dense)
{
  float m = 0.0f;
  if (fog >= 75.0f)
    m = 1.0f + std::clamp((fog - 75.0f) * 0.04f, 0.0f, 1.0f);
  else if (fog >= 35.0f)
    m = (fog - 35.0f) * 0.025f;
  // At fog 55, m is 0.5 and o 0.25: near 625, far 4250, tint 112. Both branches give m = 1 at 75,
  // so the fog doesn't jump there.
  const float o = m * 0.5f;
  uint32_t colour = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    float a = float(clear.colour >> shift & 0xFF), b = float(dense.colour >> shift & 0xFF);
    colour |= uint32_t(std::lround(a + (b - a) * o)) << shift;
  }
  return {colour, clear.nearDistance + (dense.nearDistance - clear.nearDistance) * o,
          clear.farDistance + (dense.farDistance - clear.farDistance) * o,
          std::clamp(int(448.0f * o), 0, 255)};
}

void ApplyFog(const RaceFog& fog, sViewport& view)
{
  view.fog = 1;
  view.fogColour = fog.colour;
  view.fogStart = fog.nearDistance;
  view.fogEnd = fog.farDistance;
}
