// The race's fog over the weather's fog value: clear below 35, then
// blending toward the dense values, and the light tint with it.
#include "base/gfx/viewport.hpp"
#include "main/show/race_fog.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RaceFog, ThickensWithTheWeathersFogValue)
{
  const struct {
    float f;
    uint32_t colour;
    float nearDistance, farDistance;
    int tint;
  } cases[] = {
      {0, 0xFF80A0C0, 1000.0f, 5000.0f, 0},     {34, 0xFF80A0C0, 1000.0f, 5000.0f, 0},
      {35, 0xFF80A0C0, 1000.0f, 5000.0f, 0},    {55, 0xFF80A0C8, 625.0f, 4250.0f, 112},
      {75, 0xFF80A0D0, 250.0f, 3500.0f, 224},   {100, 0xFF80A0E0, -500.0f, 2000.0f, 255},
      {130, 0xFF80A0E0, -500.0f, 2000.0f, 255},
  };
  for (const auto& c : cases) {
    RaceFog fog = FogForWeather(c.f);
    EXPECT_EQ(fog.colour, c.colour) << c.f;
    EXPECT_FLOAT_EQ(fog.nearDistance, c.nearDistance) << c.f;
    EXPECT_FLOAT_EQ(fog.farDistance, c.farDistance) << c.f;
    EXPECT_EQ(fog.tint, c.tint) << c.f;
  }
}

TEST(RaceFog, SwitchesTheViewsFogOn)
{
  sViewport view;
  view.Init();
  ApplyFog(FogForWeather(100), view);
  EXPECT_EQ(view.fog, 1);
  EXPECT_EQ(view.fogColour, 0xFF80A0E0u);
  EXPECT_FLOAT_EQ(view.fogStart, -500.0f);
  EXPECT_FLOAT_EQ(view.fogEnd, 2000.0f);
}

}  // namespace
