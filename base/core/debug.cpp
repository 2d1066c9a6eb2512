// Placeholder: debug print and fatal errors are being written.
#include "base/core/debug.hpp"

#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"

#include <cstdlib>

namespace {
char gDebug[1024];
char gFatal[1024];
sFatalHandler gHandler = nullptr;
}  // namespace

bool sDPrintFArgs(const char* format, sFormatArgs args)
{
  bool room = sFormatText(gDebug, sizeof gDebug, format, args);
  sSystem::DebugOut(gDebug);
  return room;
}
bool sDPrintFWArgs(const char16_t*, sFormatArgs) { return true; }
bool sPrintFArgs(const char* format, sFormatArgs args)
{
  bool room = sFormatText(gDebug, sizeof gDebug, format, args);
  sSystem::ConsoleWrite(gDebug, false);
  return room;
}
bool sPrintFWArgs(const char16_t*, sFormatArgs) { return true; }

sFatalHandler sSetFatalHandler(sFatalHandler handler)
{
  sFatalHandler old = gHandler;
  gHandler = handler;
  return old;
}

void sFatalText(const char* message)
{
  if (gHandler)
    gHandler(message);
  sFatalExit(message);
}

void sFatalArgs(const char* format, sFormatArgs args)
{
  sFormatText(gFatal, sizeof gFatal, format, args);
  sFatalText(gFatal);
}

void sVerifyFailed(int line, const char* file)
{
  char text[256];
  sSPrintF(text, sizeof text, "\n%s(%d) : Assertion", file, line);
  sFatal("%s", text);
}

void sVerifyFailedMessage(const char* message, const char* condition, int line, const char* file)
{
  char text[256];
  sSPrintF(text, sizeof text, "\n%s(%d) : Assertion\nCondition failed: %s\n%s\n", file, line, condition, message);
  sFatal("%s", text);
}

char* sClearTextBuffer() { return nullptr; }
char* sGetTextBuffer() { return nullptr; }
bool sTextBufferPrintFArgs(const char*, sFormatArgs) { return true; }
