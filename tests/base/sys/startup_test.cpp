// The whole spine: start-up, a real window with the graphics device,
// frames, a lost device and its recovery, quitting and the shutdown order.
#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "tests/support/harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the program's complete start-up through sWinMain, with small applications that record or
// provoke what happens. SmokeApp drives the main test from its callbacks: each paint clears,
// presents and invalidates again, the fifth paint forces a device loss, and the frame callback
// quits after forty paints. The test then compares the recorded events, counters and globals with
// the expected order. The death tests run sFatal in child processes and check the exit code and
// the output.
constexpr uint32_t kClearColour = 0xFF336699;

struct SmokeApp : sApplication {
  int flags = WF_DIRECT3D | WF_SOUND | WF_CLIENTSIZE;
  int lostAtPaint = 5;     // the paint after which the device is lost
  // This has to stay well above lostAtPaint, so that the device is lost and restored again before
  // the run ends.
  int quitAfterPaints = 40;
  std::vector<std::string> events;
  std::string debug;
  std::string renderer;
  uint32_t pixel = 0;
  int paints = 0, frames = 0, ticks = 0;
  int logicWhileLost = 0, paintsWhileLost = 0;
  bool lostSeen = false;
  bool deviceAtExit = false;

  void Init() override
  {
    events.push_back("Init");
    CreateMainWindow("Kandrell2006", 320, 240, 0, flags);
  }
  void OnDeviceRestored() override { events.push_back("DeviceRestored"); }
  void OnPaint() override
  {
    // Read before anything is drawn. The test expects zero, so no paint may arrive between the
    // loss and the recovery.
    if (sPlatform.deviceLost)
      paintsWhileLost++;
    sEng->ClearTarget(nullptr, kClearColour, 3);
    sEng->EndFrame();  // presents; presenting on a lost device marks it lost
    if (sPlatform.deviceLost == DLS_LOST)
      lostSeen = true;
    // `paints` is raised further down, so this is the second paint, taken after one whole frame
    // has been presented.
    if (paints == 1) {
      sBitmap* shot = sEng->Screenshot();
      // The pixel at column 10, row 10. Rows are lineBytes apart and each pixel takes four bytes.
      std::memcpy(&pixel, shot->pixels + 10 * shot->lineBytes + 10 * 4, 4);
      shot->Release();
    }
    renderer = sGfx.device->RendererName();
    // The loss is forced after this paint has presented, so it is the next paint's EndFrame that
    // notices it and sets lostSeen.
    if (++paints == lostAtPaint)
      sGfx.device->ForceDeviceLost(30);
    // Without a new request after each paint the count would not reach quitAfterPaints.
    sSys->Invalidate();
  }
  void OnFrame(uint32_t) override
  {
    if (sPlatform.deviceLost)
      logicWhileLost++;
    if (++frames == 1)
      events.push_back("FirstFrame");
    // Quit changes runState, so the second condition keeps a later frame from recording the event
    // twice.
    if (paints >= quitAfterPaints && sPlatform.runState == RS_RUNNING) {
      events.push_back("Quit");
      sSys->Quit();
    }
  }
  void OnTick(uint32_t, int) override
  {
    if (sPlatform.deviceLost)
      logicWhileLost++;
    ticks++;
  }
  void Exit() override
  {
    events.push_back("Exit");
    // Noted here because the device is gone by the time sWinMain returns.
    deviceAtExit = sEng->HasDevice();
  }
  void DebugPrint(const char* text) override
  {
    debug += text;
    std::fputs(text, stderr);
  }
};

struct Startup : testing::TestWithParam<int> {};

TEST_P(Startup, SmokeRunsFramesRecoversTheDeviceAndShutsDown)
{
  SmokeApp app;
  // The parameter holds extra window flags: 0 for the windowed run, WF_FULLSCREEN for the other.
  app.flags |= GetParam();
  // `app` lives on this stack frame, so the global pointer has to be put back before the test
  // ends.
  sApplication* saved = sApp;
  sApp = &app;
  int result = sWinMain("-f -s");
  sApp = saved;

  EXPECT_EQ(result, 0);
  std::printf("renderer: %s\n", app.renderer.c_str());
  EXPECT_FALSE(app.renderer.empty());
  // The top byte is masked off on both sides, so the comparison is of 0x336699 alone.
  EXPECT_EQ(app.pixel & 0xFFFFFF, kClearColour & 0xFFFFFF) << std::hex << app.pixel;
  EXPECT_GE(app.paints, app.quitAfterPaints);
  EXPECT_GT(app.ticks, 0);
  EXPECT_TRUE(app.lostSeen);
  EXPECT_EQ(app.logicWhileLost, 0) << "no frame or tick runs while the device is lost";
  EXPECT_EQ(app.paintsWhileLost, 0);
  EXPECT_NE(app.debug.find("*** Restarting Lost Device"), std::string::npos);

  // DeviceRestored comes twice, once for the newly created device and once after the loss. The
  // first frame may run only after the first of them.
  const std::vector<std::string> order = {"Init", "DeviceRestored", "FirstFrame", "DeviceRestored", "Quit", "Exit"};
  EXPECT_EQ(app.events, order);
  EXPECT_TRUE(app.deviceAtExit) << "the application exits before the device closes";
  // Shutdown has to clear the global pointers, not just free what they point to.
  EXPECT_EQ(sGfx.device, nullptr);
  EXPECT_EQ(sSys, nullptr);
  EXPECT_EQ(sBrokerInstance, nullptr);
  EXPECT_EQ(sPlatform.runState, RS_QUITTING);
  // The leak report lists the start-up's deliberate block with its place.
  EXPECT_NE(app.debug.find("Detected memory leaks!\n"), std::string::npos);
  EXPECT_NE(app.debug.find("startup.cpp("), std::string::npos) << app.debug;
}

std::string ModeName(const testing::TestParamInfo<int>& info)
{
  return info.param ? "FullScreen" : "Windowed";
}

INSTANTIATE_TEST_SUITE_P(Modes, Startup, testing::Values(0, int(WF_FULLSCREEN)), ModeName);

TEST(Startup, EngineClassesRegisterInTableOrder)
{
  StartEngine();
  ASSERT_NE(sBrokerInstance, nullptr);
  ASSERT_GE(sBrokerInstance->ClassCount(), 1);
  EXPECT_EQ(sBrokerInstance->ClassAt(0)->GetClass(), sClassCode::Null);
  // StartEngine is called here without the rest of the run, so the test has to delete the broker
  // itself.
  sDelete(sBrokerInstance);
}

struct NoWindowApp : sApplication {
  void Init() override { sFatal("fatal in init %d", 42); }
  // Exit must not run without a window: a different exit code shows it did.
  void Exit() override { std::_Exit(3); }
};

// Fails after the window exists. Here Exit has to run, unlike in NoWindowApp, and its line in the
// output proves it.
struct WindowThenFatalApp : sApplication {
  void Init() override
  {
    CreateMainWindow("Kandrell2006", 160, 120, 0, WF_DIRECT3D);
    sFatal("fatal after window");
  }
  void Exit() override { std::fputs("exit ran\n", stderr); }
};

TEST(StartupDeathTest, FatalErrorEndsWithCodeOne)
{
  // The threadsafe style starts the test program anew for each child instead of only forking, so
  // threads left by earlier tests do not matter.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        sSetFatalHandler(nullptr);
        sFatal("boom");
      },
      testing::ExitedWithCode(1), "boom");
  EXPECT_EXIT(
      {
        sSetFatalHandler(nullptr);
        static NoWindowApp app;
        sApp = &app;
        sWinMain("");
      },
      testing::ExitedWithCode(1), "fatal in init");
  EXPECT_EXIT(
      {
        sSetFatalHandler(nullptr);
        static WindowThenFatalApp app;
        sApp = &app;
        sWinMain("");
      },
      testing::ExitedWithCode(1), "fatal after window(.|\n)*exit ran");
}

}  // namespace
