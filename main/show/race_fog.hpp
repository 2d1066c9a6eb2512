#pragma once
// The race's fog by the weather's fog value F (0 to 100): clear weather
// below F 35; from there the fog thickens, m = (F - 35) x 0.025 up to 75
// and 1 + (F - 75) x 0.04 (at most 2) beyond; with o = m / 2 the colour,
// near and far distances blend from the clear values to the dense ones by
// o, and the light tint (the ambient grey of light set 11) is 448 o,
// clamped to 255. A negative near distance fogs even the nearest ground.

#include <cstdint>

struct sViewport;

struct FogValues {
  uint32_t colour;  // 0xRRGGBB
  float nearDistance, farDistance;
};

constexpr FogValues kClearFog{0x80A0C0, 1000.0f, 5000.0f};
constexpr FogValues kDenseFog{0x80A0E0, -500.0f, 2000.0f};

struct RaceFog {
  uint32_t colour;  // 0xFFRRGGBB
  float nearDistance, farDistance;
  int tint;  // 0 to 255
};

RaceFog FogForWeather(float fog, const FogValues& clear = kClearFog, const FogValues& dense = kDenseFog);

// Switches the view's fog on with the fog's colour and distances.
void ApplyFog(const RaceFog& fog, sViewport& view);
