// The records page's cost: one 10 ms tick and one paint of the records
// page (the choice with its pictures and selectors and the table of the
// three best times) at 1024x768 on the offscreen device (Mesa llvmpipe),
// in process processor time (llvmpipe draws on worker threads), against
// the 16.7 ms of a 60 Hz frame.
#include "main/menu/menu.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kRecords = 69;

void MenuFrameRecords(benchmark::State& state)
{
  // Headless, before the harness starts the engine.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MenuHarness harness("bench_menu_records", kLarge);
  harness.menu().GotoScreen(kRecords, false, false);
  harness.Settle();
  for (auto _ : state)
    harness.Frame();
}

// A budget as the reference: one iteration of that many seconds.
void Budget(benchmark::State& state, double seconds)
{
  for (auto _ : state)
    state.SetIterationTime(seconds);
}

}  // namespace

BENCHMARK(MenuFrameRecords)->Name("MenuFrameRecords1024/ours")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Budget, frame, 1.0 / 60)
    ->Name("MenuFrameRecords1024/ref:60Hz-frame")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
