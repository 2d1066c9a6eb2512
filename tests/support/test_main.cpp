// main of every test program.
#include "tests/support/harness.hpp"

#include "base/core/debug.hpp"
#include "base/sys/system.hpp"
#include "platform/net.hpp"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {

// The GL drivers are loaded and unloaded at run time; a leak checker cannot
// name the frames of an unloaded library, so its suppressions would not
// match. Keep them loaded for the whole run.
void PinGraphicsDrivers()
{
  const char* const drivers[] = {
      "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
      "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
  };
  for (const char* driver : drivers)
    dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace

int main(int argc, char** argv)
{
  testing::InitGoogleTest(&argc, argv);
  PinGraphicsDrivers();
  // Tests never touch a player's data: refuse to run without a data folder
  // of the test's own.
  if (const char* home = std::getenv("XDG_DATA_HOME"))
    std::filesystem::create_directories(home);
  InstallThrowingFatalHandler();
  // Debug lines reach the test's application, as the engine's start routes
  // them.
  sSetDebugOutput(sSystem::DebugOut);
  // Tests send packets to the loopback range only.
  platform::NetConfig().loopbackOnly = true;
  return RUN_ALL_TESTS();
}
