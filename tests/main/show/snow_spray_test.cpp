// The skier's snow spray with a fixed seed and schedule: it is thrown up
// only while the skier moves and edges, from between the skis' tips and
// tails, or from the body while he lies crashed; it never holds more than
// its pool and every record dies after its life; the particle layer sorts
// the records into its lists by kind, fades them and submits them. The sky
// and ground tints of the level's colours.
#include "main/show/snow_spray.hpp"

#include "base/core/random.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cmath>

namespace {

constexpr float kKmh = 1.0f / 360.0f;  // m per tick of 1 km/h

class SnowSprayTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
    sSetRandomSeed(2006);
    sMaterial* const none[SnowSpray::kLists] = {};
    spray.Init(none, 0xC0C8D0);
    // The skier at (10, 5, 20) heading along +x, the skis 0.13 either side.
    physics.position = sFVector{10, 5, 20};
    physics.orientation.Identity();
    for (int i = 0; i < 2; i++) {
      SkiState& ski = physics.skis[i];
      ski.position = sFVector{10, 4.3f, 20 + (i ? 0.13f : -0.13f)};
      ski.frame.Identity();
      ski.contact = 1.0f;
    }
  }
  void TearDown() override
  {
    spray.Exit();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // The skier's speed and both skis' edging: their sideways slide, of
  // which 0.5 % of the speed is full edging.
  void Ride(float kmh, float edge)
  {
    physics.speed = kmh * kKmh;
    physics.velocity = sFVector{physics.speed, 0, 0};
    for (SkiState& ski : physics.skis)
      ski.slide = sFVector{0, 0, edge * 0.005f * physics.speed};
  }
  // Ticks of the spray; the most records alive at once.
  int Run(int ticks)
  {
    int most = 0;
    for (int i = 0; i < ticks; i++) {
      spray.Calc(physics, 1.0f);
      most = std::max(most, spray.Live());
    }
    return most;
  }
  int Alive(int kind) const
  {
    int n = 0;
    for (int i = 0; i < SnowSpray::kPool; i++)
      n += spray.Records()[i].kind == kind && spray.Records()[i].life >= 0;
    return n;
  }
  int Count(int kind, float life) const
  {
    int n = 0;
    for (int i = 0; i < SnowSpray::kPool; i++)
      n += spray.Records()[i].kind == kind && spray.Records()[i].life == life;
    return n;
  }

  SkierPhysics physics;
  SnowSpray spray;
};

TEST_F(SnowSprayTest, OnlyWhileTheSkierMovesOnHisEdges)
{
  struct Case {
    const char* name;
    float kmh, edge;
    bool sprays;
  } cases[] = {
      {"standing", 0, 1, false},
      {"too slow to throw snow", 12, 1, false},
      {"running flat on the skis", 90, 0, false},
      {"carving", 90, 0.8f, true},
  };
  for (const Case& c : cases) {
    Ride(c.kmh, c.edge);
    EXPECT_EQ(Run(100) > 0, c.sprays) << c.name;
    Ride(0, 0);
    Run(SnowSpray::kImpactLife);
    ASSERT_EQ(spray.Live(), 0) << c.name << ": every record died";
  }
}

// New spray starts between a ski's tip and its tail, moving with half the
// skier's velocity; ski snow comes off the tails.
TEST_F(SnowSprayTest, SprayStartsBetweenTheSkisTipsAndTails)
{
  Ride(90, 1.0f);
  int fresh = 0;
  for (int tick = 0; tick < 50; tick++) {
    spray.Calc(physics, 1.0f);
    for (int i = 0; i < SnowSpray::kPool; i++) {
      const SprayRecord& r = spray.Records()[i];
      if (r.kind != 1 || r.life != float(SnowSpray::kSprayLife))
        continue;
      fresh++;
      EXPECT_LE(std::fabs(r.position.x - 10.0f), 0.9f);
      EXPECT_NEAR(r.position.y, 4.3f, 1e-4f);
      EXPECT_NEAR(std::fabs(r.position.z - 20.0f), 0.13f, 1e-4f);
      EXPECT_NEAR(r.velocity.x, physics.velocity.x * 0.5f, 1e-5f);
      EXPECT_EQ(r.colour, 16u);
    }
  }
  EXPECT_GT(fresh, 50);
  EXPECT_GT(Count(2, float(SnowSpray::kChunkLife)) + Count(6, float(SnowSpray::kFlashLife)), 0);
}

// Crashed, the spray comes from the body's box even with the skier at a
// standstill, thicker than on the skis.
TEST_F(SnowSprayTest, ACrashEmitsFromTheBody)
{
  Ride(0, 0);
  physics.crashed = 1;
  spray.Calc(physics, 1.0f);
  EXPECT_EQ(Count(1, float(SnowSpray::kSprayLife)), 6);
  EXPECT_EQ(Count(2, float(SnowSpray::kChunkLife)) + Count(6, float(SnowSpray::kFlashLife)), 2);
  for (int i = 0; i < SnowSpray::kPool; i++) {
    const SprayRecord& r = spray.Records()[i];
    if (r.life < 0)
      continue;
    EXPECT_LE(std::fabs(r.position.x - 10.0f), 0.35f);
    EXPECT_LE(std::fabs(r.position.y - 5.45f), 0.45f);
    EXPECT_LE(std::fabs(r.position.z - 20.0f), 0.35f);
    if (r.kind == 1) {
      EXPECT_EQ(r.colour, 64u);
    }
  }
}

// A long crash and a pool of impact clouds: the pool never holds more than
// its records, a full pool takes nothing, and all die after their lives.
TEST_F(SnowSprayTest, NeverMoreThanThePoolAndEachDiesAfterItsLife)
{
  physics.crashed = 1;
  EXPECT_LE(Run(600), SnowSpray::kPool);
  for (int i = 0; i < 3 * SnowSpray::kPool; i++)
    spray.SpawnImpact(physics.position, 0.0f);
  EXPECT_EQ(spray.Live(), SnowSpray::kPool);
  physics.crashed = 0;
  Ride(0, 0);
  Run(SnowSpray::kSprayLife + 1);
  EXPECT_EQ(Alive(1) + Alive(2) + Alive(6), 0) << "no spray or ski snow outlives its life";
  EXPECT_GT(Alive(5), 0);
  Run(SnowSpray::kImpactLife);
  EXPECT_EQ(spray.Live(), 0);
}

// The layer: each kind in its list, the spray faded by its life and its
// colour word, the flakes lit by the race's light; an overflowing list is
// fatal.
TEST_F(SnowSprayTest, TheLayerListsFadesAndSubmitsByKind)
{
  Ride(90, 1.0f);
  Run(60);
  spray.SpawnImpact(physics.position, 1.0f);
  int byKind[7] = {};
  for (int i = 0; i < SnowSpray::kPool; i++)
    if (spray.Records()[i].life >= 0)
      byKind[spray.Records()[i].kind]++;
  sFMatrix camera, view;
  camera.Identity();
  view.InvertOrtho(camera);
  sViewport v = View();
  engine.BeginView(v, nullptr, nullptr);
  int jobs = sJobCount();
  spray.Paint(view, sFVector{0, 0, 0});
  EXPECT_EQ(sJobCount(), jobs + 4) << "one job a list";
  engine.EndView();
  engine.EndFrame();
  EXPECT_EQ(spray.List(0).Count(), byKind[1]);
  EXPECT_EQ(spray.List(1).Count(), byKind[2]);
  EXPECT_EQ(spray.List(2).Count(), byKind[6]);
  EXPECT_EQ(spray.List(3).Count(), byKind[5]);
  EXPECT_EQ(byKind[5], 1);
  // Farthest first, each spray particle at most its colour word of alpha.
  for (int i = 0; i < spray.List(0).Count(); i++) {
    const sParticle& p = spray.List(0).Particles()[i];
    EXPECT_LE(p.colour >> 24, 16u);
    if (i > 0) {
      EXPECT_LE(p.distance, spray.List(0).Particles()[i - 1].distance);
    }
  }
  // The impact cloud is fresh: its whole colour word of alpha.
  EXPECT_EQ(spray.List(3).Particles()[0].colour >> 24, 18u);

  for (int i = 0; i < SnowSpray::kListRoom[3]; i++)
    spray.SpawnImpact(physics.position, 0.0f);
  engine.BeginView(v, nullptr, nullptr);
  EXPECT_FATAL(spray.Paint(view, sFVector{0, 0, 0}), "too much smoke...");
  engine.EndView();
  sDropFrame();
}

TEST_F(SnowSprayTest, SkyAndGroundTints)
{
  struct Case {
    uint32_t first, second;
    bool lit;
    uint32_t sky, ground;
  } cases[] = {
      // 0x80 x 128 / 256 + 8 = 0x48, + 0x28 unlit; 0x40 x 320 / 256 + 0x48 = 0x98.
      {0xFF808080, 0xFF404040, false, 0x707070, 0x989898},
      // Lit: + 0x18; 0x40 x 80 / 256 + 0xA0 = 0xB4.
      {0xFF808080, 0xFF404040, true, 0x606060, 0xB4B4B4},
      // Channels apart, limited to 255.
      {0x00FF0010, 0x00FFC000, false, 0xAF3038, 0xFFFF48},
  };
  for (const Case& c : cases) {
    SkyTints t = sDeriveSkyTints(c.first, c.second, c.lit);
    EXPECT_EQ(t.sky, c.sky) << std::hex << c.first;
    EXPECT_EQ(t.ground, c.ground) << std::hex << c.second;
  }
}

}  // namespace
