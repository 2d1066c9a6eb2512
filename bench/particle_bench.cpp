// The particle layer of a race frame at 1024x768 on the real device (Mesa
// llvmpipe headless): 2048 live spray particles, each moved and, when its
// life is over, emitted again at the spray point, sorted incrementally,
// submitted and painted as soft textured puffs alpha-blended over the
// cleared view, and the frame presented. The figure is the program's own
// thread's CPU time a frame against the race's 10 ms tick: the particles'
// motion, sort and vertices and the driver's work for the draw, without
// llvmpipe's rasterizer threads, which stand in for a graphics card's fill.

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/draw/particle_system.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "bench/bench_window.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kParticles = 2048;

// A soft white puff, opaque in the middle and clear at the rim.
sTexture* PuffTexture()
{
  constexpr int kSide = 32;
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, kSide, kSide, 1);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      float dx = (float(x) + 0.5f) / kSide * 2 - 1, dy = (float(y) + 0.5f) / kSide * 2 - 1;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      reinterpret_cast<uint32_t*>(bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes))[x] =
          uint32_t(a * 255.0f) << 24 | 0xFFFFFF;
    }
  sTexture* texture = sNEW(sTexture);
  texture->CreateFromBitmap(bitmap);
  bitmap->Release();
  return texture;
}

// A particle's own motion: velocity, growth and remaining life in ticks.
struct Motion {
  float vx, vy, vz, growth;
  int life;
};

// Spray as the race emits it: 6 m ahead of the camera and below it, size
// (r + 1) x 0.03 growing by (r + 1) x 0.005 a tick over a life of 140 ticks.
void Emit(sParticle& p, Motion& m)
{
  float r = sFRandom(1.0f);
  p.x = sFRandom(0.6f) - 0.3f;
  p.y = -1.5f + sFRandom(0.2f);
  p.z = -6.0f - sFRandom(0.5f);
  p.size = (r + 1) * 0.03f;
  m.growth = (r + 1) * 0.005f;
  m.vx = sFRandom(0.04f) - 0.02f;
  m.vy = 0.005f + sFRandom(0.01f);
  m.vz = -sFRandom(0.05f);
  m.life = 140;
}

void ParticleLayer(benchmark::State& state)
{
  OpenBenchWindow(kWidth, kHeight);
  sSetRandomSeed(1);
  {
    ParticleSystem particles;
    sMaterial* material = sNEW(sMaterial);
    material->shadingMode = 3;
    material->flags = 0x4159;  // fogged, alpha blended, no depth write, no culling, no alpha test
    sTexture* puff = PuffTexture();
    material->SetTexture(0, puff);
    puff->Release();
    particles.SetMaterial(material, nullptr);
    material->Release();
    particles.SetCount(kParticles);
    std::vector<Motion> motion(kParticles);
    sParticle* all = particles.Edit();
    for (int i = 0; i < kParticles; i++) {
      Emit(all[i], motion[size_t(i)]);
      motion[size_t(i)].life = i % 140;  // a spread of ages from the start
    }
    particles.Sort(0, 0, 0, false, true);
    sViewport view;
    view.Init();
    view.clearColour = 0xFF8090B0;
    sFMatrix camera, world;
    camera.Identity();
    world.InvertOrtho(camera);
    for (auto _ : state) {
      sParticle* live = particles.Edit();
      for (int i = 0; i < kParticles; i++) {
        Motion& m = motion[size_t(i)];
        if (--m.life < 0) {
          Emit(live[i], m);
          continue;
        }
        live[i].x += m.vx;
        live[i].y += m.vy;
        live[i].z += m.vz;
        live[i].size += m.growth;
        live[i].colour = uint32_t(m.life * 255 / 140) << 24 | 0xFFFFFF;  // fades with its life
      }
      particles.Sort(0, 0, 0, true, false);
      gBenchEngine.BeginView(view, nullptr, nullptr);
      particles.Submit(world, 2);
      gBenchEngine.EndView();
      gBenchEngine.EndFrame();
    }
  }
  // Every row of this program has the same counter: "value" (with a label
  // for a figure that is not a time).
  state.counters["value"] = 0;
  CloseBenchWindow();
}

void TickBudget(benchmark::State& state)
{
  for (auto _ : state) {
  }
  state.counters["value"] = 10.0;
  state.SetLabel("ms per run");
}

}  // namespace

BENCHMARK(ParticleLayer)
    ->Name("ParticleLayer/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TickBudget)->Name("ParticleLayer/ref:10ms-tick")->Iterations(1);

int main(int argc, char** argv)
{
  return RunHeadlessBenchmarks(argc, argv);
}
