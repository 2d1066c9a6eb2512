#pragma once
// RaceWeather: the race's air particles and its precipitation, by the
// weather's fog value F (0 to 100) and its temperature. With the thickness
// t = clamp((F / 100 - 0.4) x 2.5, 0, 1) there are (1 - t) x 512 air
// particles (all of them up to F 40, none from F 80) and round(t x 4096)
// falling points: rain above 0 degrees, snow otherwise. Both are point
// fields round the camera (base/draw/point_particle_field.hpp), drawn on
// one soft round sprite.
//
// Snow falls 0.01 m a tick, rain 0.28 m. The fall wraps at the field's box,
// where the points repeat, so the drift keeps its precision however long
// the race. Ours: the air particles sway slowly with the air clock, and a
// raindrop is drawn stretched along its fall.

#include "base/draw/point_particle_field.hpp"

class sMaterial;
struct sFMatrix;

struct WeatherCounts {
  int air;
  int precipitation;
  bool rain;
};

WeatherCounts WeatherForConditions(float fog, float temperature);

class RaceWeather {
public:
  static constexpr int kAir = 512, kPrecipitation = 4096;
  static constexpr float kSnowFall = 0.01f, kRainFall = 0.28f;  // m per tick

  // The fields for the weather, drawn with `material`.
  void Init(float fog, float temperature, sMaterial* material);
  void Exit();
  // One tick of `elapsed` ms.
  void Calc(int elapsed);
  // Both fields round the race view's camera (the camera's matrix: rows
  // right, up, ahead and place).
  void Paint(const sFMatrix& camera);

  const WeatherCounts& Counts() const { return counts_; }
  // The ms of the ticks since Init, which sway the air.
  int AirClock() const { return airClock_; }
  // How far the precipitation has fallen, within the field's box.
  float Fall() const { return fall_; }

private:
  WeatherCounts counts_ = {};
  PointParticleField air_, precipitation_;
  sMaterial* material_ = nullptr;
  float fall_ = 0.0f;
  int airClock_ = 0;
  int buffer_ = 0;
};
