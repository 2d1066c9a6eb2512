// The menu screens' cost: one 10 ms tick and one paint of a screen at
// 1024x768 on the offscreen device (Mesa llvmpipe), in process processor
// time (llvmpipe draws on worker threads), against the 16.7 ms of a 60 Hz
// frame: the quick start (the preset card with its pictures, bars, texts
// and skier) and the records page (the choice with its pictures and
// selectors and the table of the three best times).
#include "bench/bench_budget.hpp"
#include "main/menu/menu.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kQuickStart = 14;
constexpr int kRecords = 69;

void MenuFrame(benchmark::State& state, int screen)
{
  // Headless, before the harness starts the engine.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MenuHarness harness("bench_menu_screen", kLarge);
  harness.menu().GotoScreen(screen, false, false);
  harness.Settle();
  for (auto _ : state)
    harness.Frame();
}

void Register(const char* name, int screen)
{
  std::string base = name;
  benchmark::RegisterBenchmark((base + "/ours").c_str(), MenuFrame, screen)
      ->MeasureProcessCPUTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((base + "/ref:60Hz-frame").c_str(), Budget, 1.0 / 60)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
  Register("MenuFrameQuickStart1024", kQuickStart);
  Register("MenuFrameRecords1024", kRecords);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
