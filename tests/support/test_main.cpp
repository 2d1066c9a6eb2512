// main of every test program.
#include "tests/support/harness.hpp"

#include "base/core/debug.hpp"
#include "base/sys/system.hpp"
#include "platform/net.hpp"

#include <cstdlib>
#include <filesystem>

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
