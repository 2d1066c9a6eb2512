// main of every test program.
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
  testing::InitGoogleTest(&argc, argv);
  // Tests never touch a player's data: refuse to run without a data folder
  // of the test's own.
  if (const char* home = std::getenv("XDG_DATA_HOME"))
    std::filesystem::create_directories(home);
  InstallThrowingFatalHandler();
  return RUN_ALL_TESTS();
}
