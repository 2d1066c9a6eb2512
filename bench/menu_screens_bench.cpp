// The menu screens' cost: one 10 ms tick and one paint of the quick start
// (the preset card with its pictures, bars and texts) at 1024x768 on the
// offscreen device (Mesa llvmpipe), in process processor time (llvmpipe
// draws on worker threads), against the 16.7 ms of a 60 Hz frame.
#include "bench/bench_budget.hpp"
#include "main/menu/menu.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kQuickStart = 14;

void MenuFrameQuickStart(benchmark::State& state)
{
  // Headless, before the harness starts the engine.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MenuHarness harness("bench_menu_quick_start", kLarge);
  harness.menu().GotoScreen(kQuickStart, false, false);
  harness.Settle();
  for (auto _ : state)
    harness.Frame();
}

}  // namespace

BENCHMARK(MenuFrameQuickStart)->Name("MenuFrameQuickStart1024/ours")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Budget, frame, 1.0 / 60)
    ->Name("MenuFrameQuickStart1024/ref:60Hz-frame")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
