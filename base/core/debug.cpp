#include "base/core/debug.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The debug buffers are per thread: the sound thread may print too, and a
// shared buffer would mix two texts.
constexpr int kDebugSize = 1024;
thread_local char gDebug[kDebugSize];
thread_local char16_t gDebugWide[kDebugSize];

constexpr int kFatalSize = 1024;
thread_local char gFatal[kFatalSize];

// Assertion texts are made in a buffer of this size.
constexpr int kVerifySize = 256;

void WriteToStandardError(const char* text)
{
  sConsoleWrite(text, true);
}

[[noreturn]] void ExitWithMessage(const char* message)
{
  sConsoleWrite(message ? message : "", true);
  sConsoleWrite("\n", true);
  std::_Exit(1);
}

std::atomic<sTextOutput> gOutput{WriteToStandardError};
std::atomic<sFatalHandler> gHandler{nullptr};
std::atomic<sFatalHandler> gExit{ExitWithMessage};

// The text collector and its fill count.
constexpr int kTextSize = 0x10000;
char gText[kTextSize];
int gTextFill = 0;

// Formats a UTF-16 text and narrows it into the debug buffer, keeping the
// low byte of each unit.
bool FormatNarrowed(const char16_t* format, sFormatArgs args)
{
  bool room = sFormatTextW(gDebugWide, kDebugSize, format, args);
  int i = 0;
  for (; i < kDebugSize - 1 && gDebugWide[i]; i++)
    gDebug[i] = char(gDebugWide[i]);
  gDebug[i] = 0;
  return room;
}

}  // namespace

sTextOutput sSetDebugOutput(sTextOutput output)
{
  return gOutput.exchange(output ? output : WriteToStandardError);
}

void sConsoleWrite(const char* text, bool error)
{
  std::FILE* stream = error ? stderr : stdout;
  std::fputs(text, stream);
  std::fflush(stream);
}

bool sDPrintFArgs(const char* format, sFormatArgs args)
{
  bool room = sFormatText(gDebug, kDebugSize, format, args);
  gOutput.load()(gDebug);
  return room;
}

bool sDPrintFWArgs(const char16_t* format, sFormatArgs args)
{
  bool room = FormatNarrowed(format, args);
  gOutput.load()(gDebug);
  return room;
}

bool sPrintFArgs(const char* format, sFormatArgs args)
{
  bool room = sFormatText(gDebug, kDebugSize, format, args);
  sConsoleWrite(gDebug, false);
  return room;
}

bool sPrintFWArgs(const char16_t* format, sFormatArgs args)
{
  bool room = FormatNarrowed(format, args);
  sConsoleWrite(gDebug, false);
  return room;
}

sFatalHandler sSetFatalHandler(sFatalHandler handler)
{
  return gHandler.exchange(handler);
}

sFatalHandler sSetFatalExit(sFatalHandler exit)
{
  return gExit.exchange(exit ? exit : ExitWithMessage);
}

void sFatalText(const char* message)
{
  if (sFatalHandler handler = gHandler.load())
    handler(message);
  // Neither a handler nor an exit that returns keeps the program alive.
  gExit.load()(message);
  std::_Exit(1);
}

void sFatalArgs(const char* format, sFormatArgs args)
{
  sFormatText(gFatal, kFatalSize, format, args);
  sFatalText(gFatal);
}

// The assertion texts are handed on as they are: a '%' in a file name or a
// condition must not be read as a conversion a second time.
void sVerifyFailed(int line, const char* file)
{
  char text[kVerifySize];
  sSPrintF(text, kVerifySize, "\n%s(%d) : Assertion", file, line);
  sFatalText(text);
}

void sVerifyFailedMessage(const char* message, const char* condition, int line, const char* file)
{
  char text[kVerifySize];
  sSPrintF(text, kVerifySize, "\n%s(%d) : Assertion\nCondition failed: %s\n%s\n", file, line, condition, message);
  sFatalText(text);
}

char* sClearTextBuffer()
{
  gText[0] = 0;
  gTextFill = 0;
  return gText;
}

char* sGetTextBuffer() { return gText; }

bool sTextBufferPrintFArgs(const char* format, sFormatArgs args)
{
  char* at = gText + gTextFill;
  bool room = sFormatText(at, kTextSize - gTextFill, format, args);
  gTextFill += int(std::strlen(at));
  return room;
}
