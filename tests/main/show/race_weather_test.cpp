// The race's air particles and precipitation by the weather: how many of
// each at a fog value and whether it rains, the fall per tick and its wrap,
// and the fields each paint submits.
#include "main/show/race_weather.hpp"

#include "base/core/matrix.hpp"
#include "base/core/random.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>

namespace {

TEST(RaceWeatherCounts, FollowTheFogValueAndTheTemperature)
{
  const struct {
    float fog, temperature;
    int air, precipitation;
    bool rain;
  } cases[] = {
      {0, -8, 512, 0, false},    {40, -8, 512, 0, false},  {60, -8, 256, 2048, false},
      {80, -8, 0, 4096, false},  {100, -8, 0, 4096, false}, {40, 0, 512, 0, false},
      {80, 0.5f, 0, 4096, true}, {85, 12, 0, 4096, true},
  };
  for (const auto& c : cases) {
    WeatherCounts counts = WeatherForConditions(c.fog, c.temperature);
    EXPECT_EQ(counts.air, c.air) << c.fog;
    EXPECT_EQ(counts.precipitation, c.precipitation) << c.fog;
    EXPECT_EQ(counts.rain, c.rain) << c.temperature;
  }
}

class RaceWeatherTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
    sSetRandomSeed(11);
  }
  void TearDown() override
  {
    weather.Exit();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // The jobs one paint queues, from a camera at the origin.
  int PaintJobs()
  {
    sViewport view = View();
    engine.BeginView(view, nullptr, nullptr);
    sFMatrix camera;
    camera.Identity();
    int before = sJobCount();
    weather.Paint(camera);
    int jobs = sJobCount() - before;
    engine.EndView();
    sDropFrame();
    return jobs;
  }

  RaceWeather weather;
};

// Snow falls 0.01 a tick and rain 0.28; the fall wraps at the field's box.
TEST_F(RaceWeatherTest, FallsBySnowOrRainAndWrapsAtTheBox)
{
  const float box = 2 * PointParticleField::kHalfBox;
  const struct {
    float temperature, step;
  } cases[] = {{-8, RaceWeather::kSnowFall}, {4, RaceWeather::kRainFall}};
  for (const auto& c : cases) {
    weather.Init(85, c.temperature, nullptr);
    for (int tick = 1; tick <= 1000; tick++) {
      weather.Calc(10);
      float expected = std::fmod(float(tick) * c.step, box);
      ASSERT_NEAR(weather.Fall(), expected, 0.01f) << c.temperature << " tick " << tick;
      ASSERT_LT(weather.Fall(), box);
    }
  }
}

// A field with points is drawn, an empty one not: both in light fog, only
// the precipitation from F 80, only the air in clear weather.
TEST_F(RaceWeatherTest, PaintsTheFieldsThatHavePoints)
{
  const struct {
    float fog;
    int jobs;
  } cases[] = {{20, 1}, {60, 2}, {85, 1}};
  for (const auto& c : cases) {
    weather.Init(c.fog, -3, nullptr);
    EXPECT_EQ(PaintJobs(), c.jobs) << c.fog;
  }
}

}  // namespace
