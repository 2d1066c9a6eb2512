// The particle system: its fade by distance, the full and the incremental
// sort, the array's reuse, the jobs it queues, and its quads drawn headless
// on the device and read back.
#include "base/draw/particle_system.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <optional>
#include <vector>

namespace {

class ParticleTest : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
    made_.emplace();
    system = &*made_;
  }
  void TearDown() override
  {
    made_.reset();
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // Particles at the distances from the eye at the origin (along -z).
  void Place(const std::vector<float>& distances)
  {
    system->SetCount(int(distances.size()));
    sParticle* p = system->Edit();
    for (size_t i = 0; i < distances.size(); i++)
      p[i].z = -distances[i];
  }
  std::vector<float> Distances() const
  {
    std::vector<float> out;
    for (int i = 0; i < system->Count(); i++)
      out.push_back(-system->Particles()[i].z);
    return out;
  }
  // The view matrix of the test's camera: at the origin, looking down -z.
  static sFMatrix ViewMatrix()
  {
    sFMatrix camera, view;
    camera.Identity();
    view.InvertOrtho(camera);
    return view;
  }

  std::optional<ParticleSystem> made_;  // made once the broker is up
  ParticleSystem* system = nullptr;
};

TEST_F(ParticleTest, FadeColourByDistance)
{
  struct Case {
    float distance;
    uint32_t colour;
  } cases[] = {
      {0.0f, 0xFFFFFFFF},    {399.0f, 0xFFFFFFFF}, {399.9f, 0xFFFFFFFF}, {400.0f, 0xFFFFFFFF},
      {750.0f, 0x7FFFFFFF},  {1099.0f, 0x00FFFFFF}, {1099.9f, 0x00FFFFFF}, {1100.0f, 0x00FFFFFF},
      {5000.0f, 0x00FFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParticleSystem::FadeColour(c.distance), c.colour) << c.distance;
}

TEST_F(ParticleTest, AFullSortPutsTheFarthestFirstAndFades)
{
  Place({3.0f, 900.0f, 1.0f, 750.0f, 2.0f});
  system->Sort(0, 0, 0, false, true);
  EXPECT_EQ(Distances(), (std::vector<float>{900.0f, 750.0f, 3.0f, 2.0f, 1.0f}));
  EXPECT_FLOAT_EQ(system->Particles()[1].distance, 750.0f);
  EXPECT_EQ(system->Particles()[1].colour, 0x7FFFFFFFu);
  EXPECT_EQ(system->Particles()[4].colour, 0xFFFFFFFFu);

  // Without the fade the colours stay.
  system->Edit()[0].colour = 0xFF102030;
  system->Sort(0, 0, 0, false, false);
  EXPECT_EQ(system->Particles()[0].colour, 0xFF102030u);

  // One particle is left as it is.
  Place({5.0f});
  system->Sort(0, 0, 0, false, true);
  EXPECT_FLOAT_EQ(system->Particles()[0].distance, 0.0f);
  system->Sort(0, 0, 0, true, true);
  EXPECT_FLOAT_EQ(system->Particles()[0].distance, 0.0f);
}

// One incremental pass uses the distances of the previous call: a particle
// moves at most one step towards the front, and every distance is measured
// anew.
TEST_F(ParticleTest, AnIncrementalPassMovesAParticleAtMostOneStep)
{
  const std::vector<std::vector<float>> cases = {
      {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {2, 9, 1, 8, 3, 7}, {4, 4, 1, 4}, {1, 50, 2}};
  for (const std::vector<float>& distances : cases) {
    Place(distances);
    system->Sort(0, 0, 0, false, false);  // measured and sorted
    // The particles move: each takes a new distance the pass measures.
    sParticle* p = system->Edit();
    std::vector<float> moved;
    for (int i = 0; i < system->Count(); i++) {
      p[i].z = -(distances[size_t(i)] + float(i) * 3.0f);
      p[i].colour = uint32_t(i);  // tells the particles apart
    }
    system->Sort(0, 0, 0, true, false);
    for (int i = 0; i < system->Count(); i++) {
      const sParticle& q = system->Particles()[i];
      EXPECT_GE(i, int(q.colour) - 1) << "particle " << q.colour << " moved more than a step forward";
      EXPECT_FLOAT_EQ(q.distance, -q.z) << "measured anew";
    }
    // Passes repeated sort the array.
    for (int pass = 0; pass < system->Count(); pass++)
      system->Sort(0, 0, 0, true, false);
    for (int i = 0; i + 1 < system->Count(); i++)
      EXPECT_GE(system->Particles()[i].distance, system->Particles()[i + 1].distance);
  }
}

TEST_F(ParticleTest, SetCountReusesTheArrayAndResetsTheParticles)
{
  system->SetCount(8);
  const sParticle* first = system->Particles();
  system->Edit()[3].size = 7.0f;
  system->SetCount(4);
  EXPECT_EQ(system->Particles(), first) << "room enough: the same array";
  EXPECT_EQ(system->Count(), 4);
  const sParticle& p = system->Particles()[3];
  EXPECT_FLOAT_EQ(p.size, 1.0f);
  EXPECT_EQ(p.colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(p.distance, 0.0f);
  system->SetCount(64);
  EXPECT_EQ(system->Count(), 64);
  system->SetCount(0);
  EXPECT_EQ(system->Count(), 0);
}

// Nothing to draw queues nothing; a bad kind is fatal; a submitted array
// may not change until its frame is painted.
TEST_F(ParticleTest, SubmitQueuesOneJobAndHoldsTheParticlesToTheFrameEnd)
{
  sViewport view = View();
  engine.BeginView(view, nullptr, nullptr);
  int jobs = sJobCount();
  system->Submit(ViewMatrix(), 2);
  EXPECT_EQ(sJobCount(), jobs) << "no particles";
  Place({5, 6, 7});
  system->SubmitRange(1, 1, ViewMatrix(), 2);
  EXPECT_EQ(sJobCount(), jobs) << "an empty range";
  EXPECT_FATAL(system->Submit(ViewMatrix(), ParticleSystem::kKinds), "PARTICLESYS:: unknown kind!");
  system->SubmitRange(1, 3, ViewMatrix(), 4);
  EXPECT_EQ(sJobCount(), jobs + 1);
  EXPECT_FATAL(system->Edit(), "Assertion");
  EXPECT_FATAL(system->Sort(0, 0, 0, true, true), "Assertion");
  EXPECT_FATAL(system->SetCount(2), "Assertion");
  engine.EndView();
  engine.EndFrame();
  EXPECT_NE(system->Edit(), nullptr) << "free again after the frame";
}

// A particle straight ahead of the camera drawn white at half alpha over
// black: blended at its middle, nothing beside it; each kind spans its own
// quad.
TEST_F(ParticleTest, QuadsDrawWhereTheirKindSpansThem)
{
  sMaterial* blend = sNEW(sMaterial);
  blend->shadingMode = 1;
  blend->flags = 0x78 | 0x1;  // no culling, no depth, alpha blend
  system->SetMaterial(blend, nullptr);
  blend->Release();
  sFMatrix wide;  // kind 5: 2.5 across, 0.4 up
  wide.Identity();
  wide.m[0][0] = 2.5f;
  wide.m[1][1] = 0.4f;
  struct Case {
    int kind;
    const sFMatrix* second;
    float across, along;  // the half extents in units at the particle
  } cases[] = {
      {0, nullptr, 1, 1}, {1, nullptr, 1, 1}, {2, nullptr, 1, 1},
      {3, nullptr, 0.6f, 1.2f}, {4, nullptr, 3.5f, 7}, {5, &wide, 2.5f, 0.4f},
  };
  // At 5 units the view's half width of 1 in zoom covers 5 units.
  const float unitPixels = float(kWidth) / 2 / 5.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Place({5.0f});
    system->Edit()[0].colour = 0x80FFFFFF;
    system->Edit()[0].size = 0.5f;
    Frame(0xFF000000, [&] { system->Submit(ViewMatrix(), c.kind, c.second); });
    EXPECT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2), 0x808080, 2)) << std::hex << Pixel(kWidth / 2, kHeight / 2);
    int inX = int(c.across * 0.5f * unitPixels * 0.8f), outX = int(c.across * 0.5f * unitPixels * 1.2f) + 1;
    int inY = int(c.along * 0.5f * unitPixels * 0.8f), outY = int(c.along * 0.5f * unitPixels * 1.2f) + 1;
    if (outX < kWidth / 2) {
      EXPECT_TRUE(NearColour(Pixel(kWidth / 2 + inX, kHeight / 2), 0x808080, 2));
      EXPECT_EQ(Pixel(kWidth / 2 + outX, kHeight / 2), 0u);
      EXPECT_EQ(Pixel(kWidth / 2 - outX, kHeight / 2), 0u);
    }
    if (outY < kHeight / 2) {
      EXPECT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2 - inY), 0x808080, 2));
      EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2 + outY), 0u);
      EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2 - outY), 0u);
    }
  }

  // The translation row moves the particles: one unit up is 6.4 pixels.
  Place({5.0f});
  system->Edit()[0].colour = 0x80FFFFFF;
  system->Edit()[0].size = 0.25f;
  const float up[4] = {0, 1, 0, 1};
  Frame(0xFF000000, [&] { system->Submit(ViewMatrix(), 2, nullptr, up); });
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), 0u);
  EXPECT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2 - int(unitPixels)), 0x808080, 2));
}

}  // namespace
