#include "base/sys/application.hpp"

#include "base/sys/system.hpp"

sApplication* sApp = nullptr;

void sApplication::DebugPrint(const char* text)
{
  sSystem::ConsoleWrite(text, true);
}
