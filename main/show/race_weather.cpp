/*
 * Decides from fog and temperature how many air particles and falling points there are, moves them
 * by a few numbers per tick and submits both fields round the camera. Calc changes only the fall
 * and the clock; Paint turns these into offsets for the whole field.
 */
#include "main/show/race_weather.hpp"

#include "base/core/matrix.hpp"
#include "base/core/matrix_rows.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBox = 2 * PointParticleField::kHalfBox;
// A raindrop's length over its width.
constexpr float kRainStretch = 12.0f;

sFVector4 Direction(const sFVector& v, float scale)
{
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}

}  // namespace

WeatherCounts WeatherForConditions(float fog, float temperature)
{
  // Fog 60 gives thickness 0.5: 256 air particles and 2048 falling points.
  const float thickness = std::clamp((fog / 100.0f - 0.4f) * 2.5f, 0.0f, 1.0f);
  return {int(std::lround((1.0f - thickness) * float(RaceWeather::kAir))),
          int(std::lround(thickness * float(RaceWeather::kPrecipitation))), temperature > 0.0f};
}

void RaceWeather::Init(float fog, float temperature, sMaterial* material)
{
  counts_ = WeatherForConditions(fog, temperature);
  material_ = material;
  fall_ = 0.0f;
  airClock_ = 0;
  air_.Init(counts_.air, 0.01f, 0.02f);
  precipitation_.Init(counts_.precipitation, 0.005f, counts_.rain ? 0.008f : 0.015f);
}

void RaceWeather::Exit()
{
  air_.Release();
  precipitation_.Release();
  material_ = nullptr;
}

void RaceWeather::Calc(int elapsed)
{
  // The fall steps by a fixed amount per call, whatever the elapsed ms; only the sway's clock
  // counts them.
  fall_ = std::fmod(fall_ + (counts_.rain ? kRainFall : kSnowFall), kBox);
  airClock_ += elapsed;
}

void RaceWeather::Paint(const sFMatrix& camera)
{
  const sFVector right = sMatrixRow<sFVector>(camera, 0), up = sMatrixRow<sFVector>(camera, 1);
  const sFVector place = sMatrixRow<sFVector>(camera, 3);
  const sFVector4 viewer{place.x, place.y, place.z, 1.0f};
  // Alternates between 0 and 1, so a paint does not submit to the buffer the last one used.
  buffer_ ^= 1;

  const float t = float(airClock_);
  const sFVector4 sway{0.3f * std::sin(t * 0.0007f), 0.15f * std::sin(t * 0.0011f), 0.3f * std::cos(t * 0.0005f),
                       0.0f};
  air_.Submit(buffer_, Direction(right, 1.0f), Direction(up, 1.0f), viewer, sway, {0.5f, 0.5f, 0.5f, 0.5f},
              counts_.air, material_);

  sFVector4 side = Direction(right, 1.0f), along = Direction(up, 1.0f), colour{1.0f, 1.0f, 1.0f, 0.9f};
  if (counts_.rain) {
    side = Direction(right, 0.5f);
    // Uses the world's up, not the camera's, so that streaks stay vertical when the camera tilts.
    along = {0.0f, kRainStretch, 0.0f, 0.0f};
    colour = {0.75f, 0.8f, 0.9f, 0.6f};
  }
  precipitation_.Submit(buffer_, side, along, viewer, {0.0f, -fall_, 0.0f, 0.0f}, colour, counts_.precipitation,
                        material_);
}
