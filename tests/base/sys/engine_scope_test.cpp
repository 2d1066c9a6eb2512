// The engine scope: it makes only the parts asked for and frees only those,
// gives the application and the clock back, writes the screen size, and
// tears an open window down (the application's Exit) before it frees the
// objects.
#include "base/sys/engine_scope.hpp"

#include "base/core/broker.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/application.hpp"
#include "base/sys/gdi_painter.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Init opens a real window so that leaving the scope has something to tear down. Exit counts its
// calls and notes whether the five engine globals were still set at that moment; the test reads
// both after the scope is gone.
struct ExitApp : sApplication {
  void Init() override { CreateMainWindow("scope test", 160, 120, 0, 0); }
  void Exit() override
  {
    exits++;
    objectsAtExit = sSys && sEng && sGdi && sSound && sBrokerInstance;
  }
  void DebugPrint(const char*) override {}
  int exits = 0;
  bool objectsAtExit = false;
};

uint32_t FixedClock()
{
  return 4242;
}

TEST(EngineScope, MakesAndFreesOnlyItsParts)
{
  // Stands for an engine made elsewhere. The scope asks for EP_SYSTEM alone, so sEng must hold
  // this address both inside the scope and after it.
  sEngine foreign;
  sEng = &foreign;
  {
    sEngineScope scope({.parts = EP_SYSTEM, .installFolder = false});
    EXPECT_NE(sSys, nullptr);
    EXPECT_EQ(sBrokerInstance, nullptr);
    EXPECT_EQ(sGdi, nullptr);
    EXPECT_EQ(sSound, nullptr);
    EXPECT_EQ(sEng, &foreign);
  }
  EXPECT_EQ(sSys, nullptr);
  EXPECT_EQ(sEng, &foreign) << "an object the scope did not make stays";
  // The local engine dies with this test, so its address must not stay in the global for the tests
  // that follow.
  sEng = nullptr;
}

TEST(EngineScope, WritesTheScreenSizeAndGivesTheApplicationAndClockBack)
{
  ExitApp app;
  sApplication* before = sApp;
  {
    sEngineScope scope(
        {.parts = EP_BROKER, .installFolder = false, .clock = FixedClock, .application = &app, .screenSize = 2});
    EXPECT_NE(sBrokerInstance, nullptr);
    EXPECT_EQ(sApp, &app);
    EXPECT_EQ(platform::NowMs(), 4242u);
    std::ifstream file(std::string(std::getenv("XDG_DATA_HOME")) + "/kandrell2006/res.sav", std::ios::binary);
    // The size is stored as a four-byte integer, low byte first: 2 becomes 2, 0, 0, 0.
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(file), {}), (std::vector<char>{2, 0, 0, 0}));
  }
  EXPECT_EQ(sBrokerInstance, nullptr);
  EXPECT_EQ(sApp, before);
  EXPECT_NE(platform::NowMs(), 4242u) << "the real clock again";
}

TEST(EngineScope, OpenWindowIsTornDownBeforeTheObjectsAreFreed)
{
  ExitApp app;
  {
    // No parts are named, so the default set is made; objectsAtExit holds only if that set
    // includes all five objects.
    sEngineScope scope({.installFolder = false, .application = &app});
    sApp->Init();
    ASSERT_TRUE(platform::WindowExists());
  }
  EXPECT_FALSE(platform::WindowExists());
  EXPECT_EQ(app.exits, 1);
  EXPECT_TRUE(app.objectsAtExit);
  EXPECT_EQ(sGdi, nullptr);
  EXPECT_EQ(sSound, nullptr);
}

TEST(EngineScope, UnwritableScreenSizeIsFatalAndMakesNothing)
{
  // A regular file serves as the data home: no folder can be made beneath it, so res.sav cannot be
  // written.
  const std::string blocker = TestTempDir("unwritable") + "/file";
  std::ofstream(blocker) << "not a folder";
  // Copied into a string because setenv may invalidate the text getenv returned.
  const std::string home = std::getenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);
  EXPECT_FATAL(sEngineScope({.installFolder = false, .screenSize = 1}), "res.sav");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  EXPECT_EQ(sBrokerInstance, nullptr);
  EXPECT_EQ(sSys, nullptr);
}

}  // namespace
