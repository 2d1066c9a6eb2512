// The process entry, the engine start, the shutdown and the fatal exit.
#include "base/sys/startup.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/sys/application.hpp"
#include "base/sys/cpu_detect.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/engine_classes.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"

#include <cstdlib>
#include <cstring>

void StartEngine()
{
  sSetDebugOutput(sSystem::DebugOut);
  sSetFatalExit(sFatalExit);
  sBrokerInstance = sNewTagged<sBroker>("_start", __LINE__);
  for (int i = 0; i < kEngineClassCount; i++)
    if (sSimpleObject* prototype = kEngineClasses[i].make())
      sBrokerInstance->AddClass(prototype);
}

namespace {

// The "Critical Error" box belongs to the game: tools and tests that end
// through the fatal exit only print.
bool gFatalBox = false;

// A block that is never freed, so that the leak report at the end always
// lists at least this one and its absence shows the report is broken.
void AllocateTestLeak()
{
  if (char* block = static_cast<char*>(sAllocMem(16, __FILE__, __LINE__)))
    std::memcpy(block, "TestLeak", 9);
}

}  // namespace

int sWinMain(const char* commandLine)
{
  sPlatformState& p = sPlatform;
  gFatalBox = true;
  AllocateTestLeak();
  DetectCpu();
  PrintCpuFlags(sCpuFlags);
  p.runState = RS_STARTING;
  {
    sEngineOptions options;
    options.shellParameters = commandLine;
    sEngineScope engine(options);
    sApp->Init();

    p.active = true;
    uint32_t now = platform::NowMs();
    p.tickClock = p.lastRead = p.frameClock = now;
    if (platform::WindowExists()) {
      platform::ShowMainWindow();
      p.runState = RS_RUNNING;
      platform::RunMessageLoop();
    } else {
      p.active = false;
      sApp->Exit();
    }
  }
  sReportLeaks();
  return 0;
}

void sJoinCommandLine(int argc, char** argv, char* dest, int size)
{
  if (size <= 0)
    return;
  int used = 0;
  auto put = [&](char c) {
    if (used < size - 1)
      dest[used++] = c;
  };
  for (int i = 1; i < argc; i++) {
    const char* word = argv[i];
    bool quote = !*word || std::strpbrk(word, " \t\r\n");
    if (i > 1)
      put(' ');
    if (quote)
      put('"');
    for (const char* c = word; *c; c++)
      put(*c);
    if (quote)
      put('"');
  }
  dest[used] = 0;
}

void sFatalExit(const char* message)
{
  if (message)
    sSystem::DebugOut(message);
  sSystem::DebugOut("\n");
  sPlatform.runState = RS_FAILED;
  if (platform::WindowExists()) {
    // The window's teardown still runs the application's Exit.
    platform::DestroyMainWindow();
    while (!platform::PumpMessages())
      platform::SleepMs(1);
  }
  if (gFatalBox)
    platform::ShowMessageBox("Critical Error", message ? message : "", true);
  std::_Exit(1);
}
