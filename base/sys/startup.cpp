// Placeholder while the start-up is written.
#include "base/sys/startup.hpp"

#include "base/sys/application.hpp"

#include <cstdlib>
#include <cstring>

void sFatalExit(const char* message)
{
  if (sApp) {
    if (message)
      sApp->DebugPrint(message);
    sApp->DebugPrint("\n");
  }
  std::_Exit(1);
}

int sWinMain(const char*) { return 0; }
void sJoinCommandLine(int, char**, char* dest, int) { dest[0] = 0; }
