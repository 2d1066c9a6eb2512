#include "tests/support/harness.hpp"

#include "base/core/debug.hpp"

#include <cstdlib>
#include <filesystem>

void InstallThrowingFatalHandler()
{
  sSetFatalHandler([](const char* message) { throw FatalError(message ? message : ""); });
}

std::string TestTempDir(const std::string& name)
{
  const char* base = std::getenv("KANDRELL_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp/kandrell-test") / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
