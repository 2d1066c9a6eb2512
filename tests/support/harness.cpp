#include "tests/support/harness.hpp"

#include "base/core/debug.hpp"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

void InstallThrowingFatalHandler()
{
  sSetFatalHandler([](const char* message) { throw FatalError(message ? message : ""); });
}

std::string TestTempDir(const std::string& name)
{
  // The tests of one program run at once, each as a process of its own:
  // the folder carries the running test's name, so that no two share one.
  std::string folder = name;
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    folder = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
    std::replace(folder.begin(), folder.end(), '/', '_');
  }
  const char* base = std::getenv("KANDRELL_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp/kandrell-test") / folder;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name)
{
  const char* previous = std::getenv(name);
  had_ = previous != nullptr;
  previous_ = had_ ? previous : "";
  setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
  if (had_)
    setenv(name_.c_str(), previous_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? size_t(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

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
