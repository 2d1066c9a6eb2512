// The command line is outside input: any text parses within the limits.
#include "base/sys/shell_parameters.hpp"
#include "base/sys/system.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Runs on the first input only. No try follows, so a fatal error's FuzzRejected goes uncaught
  // and ends the process.
  static bool quiet = [] {
    InstallFuzzFatalHandler();
    return std::freopen("/dev/null", "w", stderr) != nullptr;
  }();
  (void)quiet;
  // Parsing sees the text up to the first zero byte, as only c_str() is passed on.
  std::string line(reinterpret_cast<const char*>(data), size);
  ParseShellLine(line.c_str());
  sSystem system;
  for (int i = 0; i < ShellSlotCount(); i++) {
    const sShellSlot& slot = ShellSlot(i);
    if (!slot.value)
      __builtin_trap();
    // An unnamed slot is allowed, but it still needs a value.
    if (slot.name && !system.HasShellParameter(slot.name))
      __builtin_trap();
  }
  system.GetShellParameterInt("d", 0, 4000);
  return 0;
}
