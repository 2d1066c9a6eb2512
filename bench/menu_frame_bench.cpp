// The menu's cost: one 10 ms tick and one paint of the main menu at
// 1024x768 on the offscreen device (Mesa llvmpipe), with the pointer moving
// over the bars, against the 16.7 ms of a 60 Hz frame; and the paint up to
// the end of Menu::Paint on a device that draws nothing, against the 10 ms
// tick.
#include "base/gfx/device_context.hpp"
#include "bench/bench_budget.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "tests/base/gfx/null_device.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kLarge = 1;  // 1024x768

// The pointer's place in frame i: down the bars and back up.
void MovePointer(MenuHarness& harness, int i)
{
  int step = i % 40;
  float y = 110 + 11.0f * float(step < 20 ? step : 40 - step) * 2;
  harness.MoveMouse(200, y);
}

void MenuFrame(benchmark::State& state)
{
  MenuHarness harness("bench_menu_frame", kLarge);
  int i = 0;
  for (auto _ : state) {
    MovePointer(harness, i++);
    harness.Frame();
  }
}

// From the start of the paint to the end of the menu's 2D: the input's
// poll, the background passes and Menu::Paint, on a device that draws
// nothing.
void MenuPaint(benchmark::State& state)
{
  sSetAdapterFactory(MakeNullAdapter);
  {
    MenuHarness harness("bench_menu_paint");
    auto menuDrawn = std::chrono::steady_clock::now();
    sGameApp->paintOver = [&] { menuDrawn = std::chrono::steady_clock::now(); };
    int i = 0;
    for (auto _ : state) {
      MovePointer(harness, i++);
      gRunNow += 10;
      sGameApp->OnTick(gRunNow, 10);
      auto start = std::chrono::steady_clock::now();
      sGameApp->OnPaint();
      state.SetIterationTime(std::chrono::duration<double>(menuDrawn - start).count());
    }
    sGameApp->paintOver = nullptr;
  }
  sSetAdapterFactory(nullptr);
}

}  // namespace

BENCHMARK(MenuFrame)->Name("MenuFrame1024/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Budget, frame, 1.0 / 60)->Name("MenuFrame1024/ref:60Hz-frame")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MenuPaint)->Name("MenuGuiCost/ours")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Budget, tick, 0.010)->Name("MenuGuiCost/ref:10ms-tick")->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
