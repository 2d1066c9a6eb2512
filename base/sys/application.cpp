/*
 * Holds the application pointer and passes debug text to the console.
 */
#include "base/sys/application.hpp"

#include "base/core/debug.hpp"

sApplication* sApp = nullptr;

void sApplication::DebugPrint(const char* text)
{
  sConsoleWrite(text, true);
}
