// The career's cost: the work of one frame of the start of the next
// competition while it simulates a skipped event (two runs for 24 drivers
// from their talents and the time table, and the league's overall
// standings after them), against the 10 ms of a logic tick. The career is
// one of two players in league 0 on the content tool's tables.
#include "main/app/league_system.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/career_event_screens.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kStartScreen = 19;

void CareerSkippedEventFrame(benchmark::State& state)
{
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MenuHarness harness("bench_career", 0);
  GameData& data = harness.menu().data;
  for (int i = 0; i < 2; i++) {
    data.profiles[i].InitNew();
    data.profiles[i].id = i;
  }
  data.profileCount = 2;
  const int ids[2] = {0, 1};
  CreateCareer(0, ids, 2);
  auto& start = static_cast<CareerStartScreen&>(*harness.menu().Screen(kStartScreen));
  int series = 0;
  bool special = false;
  start.event = sLeagues.Current()->NthEventByDate(0, &series, &special);
  start.eventSeries = series;
  for (auto _ : state) {
    // The two halves of the field in turn, as the frames take them.
    start.drivers = start.drivers >= kEventEntries ? 0 : start.drivers;
    start.SimulateDrivers();
    sLeagues.Current()->ComputeOverallStandings();
  }
}

// A budget as the reference: one iteration of that many seconds.
void Budget(benchmark::State& state, double seconds)
{
  for (auto _ : state)
    state.SetIterationTime(seconds);
}

}  // namespace

BENCHMARK(CareerSkippedEventFrame)->Name("CareerSkippedEventFrame/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Budget, tick, 0.010)
    ->Name("CareerSkippedEventFrame/ref:10ms-tick")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
