/*
 * Sets up an engine, window and device for benchmarks without the real application.
 * StartBenchEngine has to run before a window is opened, as it makes the engine current and starts
 * video. The device lives within the window's lifetime: opened after it, closed before it.
 */
#include "bench/bench_window.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

sEngine gBenchEngine;

namespace {

class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};
QuietApp gApp;

// Leaves the create message unhandled, so OpenBenchWindow opens the device itself.
int IgnoreMessages(const platform::WindowMessage&)
{
  return 0;
}

}  // namespace

void OpenBenchWindow(int width, int height, bool windowed)
{
  sPlatformState& p = sPlatform;
  // Starts from defaults, so nothing of an earlier window carries over.
  p = sPlatformState{};
  p.clientWidth = p.deviceWidth = width;
  p.clientHeight = p.deviceHeight = height;
  p.windowFlags = WF_DIRECT3D | WF_FULLSCREEN;
  p.aspect = float(width) / float(height);
  platform::WindowDesc desc{"bench", width, height, !windowed, true, true};
  platform::CreateMainWindow(desc, IgnoreMessages);
  if (windowed)
    platform::ShowMainWindow();
  gBenchEngine.OpenDevice(true, width, height);
}

void CloseBenchWindow()
{
  gBenchEngine.CloseDevice();
  platform::DestroyMainWindow();
}

void StartBenchEngine()
{
  sApp = &gApp;
  sEng = &gBenchEngine;
  StartEngine();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
}

int RunHeadlessBenchmarks(int argc, char** argv)
{
  // The last 0 keeps a driver already set; SDL reads the variable when video starts, so this comes
  // first.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  StartBenchEngine();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sDelete(sBrokerInstance);
  return 0;
}
