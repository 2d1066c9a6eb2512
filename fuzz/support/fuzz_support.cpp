// Shared by every fuzz target: a fatal error is a rejected input; it unwinds
// to the target, which resets the engine's fixed tables.
#include "fuzz/support/fuzz_support.hpp"

#include "base/core/debug.hpp"
#include "base/sys/application.hpp"
#include "base/sys/startup.hpp"

namespace {

class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};
QuietApp gQuietApp;

}  // namespace

FuzzRejected::FuzzRejected() : std::runtime_error("rejected") {}

void InstallFuzzFatalHandler()
{
  sSetFatalHandler([](const char*) { throw FuzzRejected(); });
}

void StartFuzzEngine()
{
  InstallFuzzFatalHandler();
  sApp = &gQuietApp;
  StartEngine();
}
