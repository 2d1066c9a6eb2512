// The skier physics on the race-sized generated level against its budget,
// the 10 ms tick (measured as a 10 ms busy wait in the same run): one
// SkierPhysics::Step of a downhill run, one LevelData::HeightAt, the border
// collisions of one tick, and the worst frame, 50 ticks caught up at once.
// The goal is a step under 1% of the tick.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/draw/animation_script.hpp"
#include "base/sys/engine_classes.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"
#include "tools/content/level_generator.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {


// The level, and a downhill run of AutoSteer past its start push.
struct Race {
  Landscape landscape;
  LevelData level;
  PhysicsRace race;
  SkierPhysics physics;
  sAnimationScript animations;

  Race()
  {
    sAddTimedSequence(animations, SkierAnimation::CrashLeft, 0, 3000);
    sBrokerInstance = sNEW(sBroker);
    for (int i = 0; i < kEngineClassCount; i++)
      if (sSimpleObject* prototype = kEngineClasses[i].make())
        sBrokerInstance->AddClass(prototype);
    GenerateLevel(LevelGeneratorOptions(), landscape, level);
    sSetRandomSeed(1);
    for (int i = 3; i >= 0; i--)
      level.PrepareBorders(i);
    race.autopilot = 1;
    Restart();
  }
  // Back to the start, then running for three seconds.
  void Restart()
  {
    sPhysicsSetup.Init(Downhill);
    sPhysicsSetup.friction = sPhysicsSetup.runFriction = sPhysicsSetup.runUpSpeed = 0.4f;
    sPhysicsSetup.steerFriction = sPhysicsSetup.steerSpeed = 0.4f;
    sPhysicsSetup.inputMode = 1;
    physics.Init(&race, &level, &level.courses[Downhill], &animations);
    sPhysicsSetup.phase = PhysicsRunning;
    physics.SetPhase(4);
    for (int t = 0; t < 300; t++)
      physics.Step(10, 10, 0, 0.0f);
  }
  // One tick; a run near its finish starts again (outside the timing).
  void Tick(benchmark::State& state)
  {
    physics.Step(10, 10, 0, 0.0f);
    if (physics.nextGate >= physics.gateCount - 2) {
      state.PauseTiming();
      Restart();
      state.ResumeTiming();
    }
  }
};

Race& TheRace()
{
  static Race race;
  return race;
}

void Step(benchmark::State& state)
{
  Race& race = TheRace();
  for (auto _ : state)
    race.Tick(state);
}

void CatchUpFrame(benchmark::State& state)
{
  Race& race = TheRace();
  for (auto _ : state)
    for (int t = 0; t < 50; t++)
      race.Tick(state);
}

void HeightAt(benchmark::State& state)
{
  Race& race = TheRace();
  // Points along the downhill course, a metre and a bit apart.
  std::vector<sFVector> points;
  const Course& course = race.level.courses[Downhill];
  for (int i = 0; i < 1024; i++) {
    const sFVector& a = course.nodes[i % (course.nodeCount - 1)].aim;
    const sFVector& b = course.nodes[i % (course.nodeCount - 1) + 1].aim;
    float t = float(i % 37) / 37.0f;
    sFVector p;
    p.Set(a.x + (b.x - a.x) * t + 0.3f, 0.0f, a.z + (b.z - a.z) * t - 0.7f);
    points.push_back(p);
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(race.level.HeightAt(points[i]));
    i = (i + 1) & 1023;
  }
}

void BorderCollisions(benchmark::State& state)
{
  Race& race = TheRace();
  for (auto _ : state)
    race.physics.BorderCollisions();
}

// The budget: one tick of the race, 10 ms.
void Tick(benchmark::State& state)
{
  for (auto _ : state) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}

}  // namespace

BENCHMARK(Step)->Name("PhysicsStep/ours");
BENCHMARK(Tick)->Name("PhysicsStep/ref:10ms-tick");
BENCHMARK(HeightAt)->Name("HeightAt/ours");
BENCHMARK(Tick)->Name("HeightAt/ref:10ms-tick");
BENCHMARK(BorderCollisions)->Name("BorderCollisions/ours");
BENCHMARK(Tick)->Name("BorderCollisions/ref:10ms-tick");
BENCHMARK(CatchUpFrame)->Name("CatchUp50Ticks/ours");
BENCHMARK(Tick)->Name("CatchUp50Ticks/ref:10ms-tick");

BENCHMARK_MAIN();
