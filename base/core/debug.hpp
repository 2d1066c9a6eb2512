#pragma once
// Debug print, console print, fatal errors and assertions, and the 64 KB
// text collector.

#include "base/core/format.hpp"

// Where debug lines go. The default writes them to standard error; the
// engine's start (StartEngine) routes them to the application through
// sSystem::DebugOut.
using sTextOutput = void (*)(const char* text);
// Sets the debug output; null restores the default. Returns the previous one.
sTextOutput sSetDebugOutput(sTextOutput output);

// Writes the whole text to standard error (`error`) or standard output.
void sConsoleWrite(const char* text, bool error);

// Formats into the 1024-character debug buffer (a longer text is cut to
// 1023 characters) and passes it to the debug output. The text is valid
// until the next debug print of the same thread. The wide forms format into
// a 1024-unit buffer and narrow it, keeping the low byte of each unit.
bool sDPrintFArgs(const char* format, sFormatArgs args);
bool sDPrintFWArgs(const char16_t* format, sFormatArgs args);
// Formats like sDPrintF and writes the text to standard output.
bool sPrintFArgs(const char* format, sFormatArgs args);
bool sPrintFWArgs(const char16_t* format, sFormatArgs args);

template <class... A>
void sDPrintF(const char* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sDPrintFArgs(format, formatArgs_);
}
template <class... A>
void sDPrintFW(const char16_t* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sDPrintFWArgs(format, formatArgs_);
}
template <class... A>
void sPrintF(const char* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sPrintFArgs(format, formatArgs_);
}
template <class... A>
void sPrintFW(const char16_t* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sPrintFWArgs(format, formatArgs_);
}

// Fatal errors. sFatal formats into its own 1024-character buffer and hands
// the text to the fatal handler, if one is installed, then to the fatal
// exit. Tests and fuzz targets install a handler that throws, so fatal
// paths can be tested without forking. The default fatal exit writes the
// text and a line end to standard error and ends the process with exit
// code 1; the engine's start installs sFatalExit, which also closes the
// window and shows the error.
using sFatalHandler = void (*)(const char* message);
// Installs a handler; null removes it. Returns the previous one.
sFatalHandler sSetFatalHandler(sFatalHandler handler);
// Sets the fatal exit, which must not return; null restores the default.
// Returns the previous one.
sFatalHandler sSetFatalExit(sFatalHandler exit);

[[noreturn]] void sFatalArgs(const char* format, sFormatArgs args);
// Ends with an already formatted text; it is never formatted again. Calls
// the installed handler; if that returns, ends through the fatal exit.
[[noreturn]] void sFatalText(const char* message);

template <class... A>
[[noreturn]] void sFatal(const char* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sFatalArgs(format, formatArgs_);
}

// "\n<file>(<line>) : Assertion", made in 256 characters and passed to
// sFatalText as it is (a '%' in the file name is printed, not converted).
[[noreturn]] void sVerifyFailed(int line, const char* file);
// "\n<file>(<line>) : Assertion\nCondition failed: <condition>\n<message>\n",
// likewise.
[[noreturn]] void sVerifyFailedMessage(const char* message, const char* condition, int line, const char* file);

// Assertions are active in every build.
#define sVERIFY(condition) \
  do { \
    if (!(condition)) \
      sVerifyFailed(__LINE__, __FILE__); \
  } while (0)
#define sVERIFYMSG(condition, message) \
  do { \
    if (!(condition)) \
      sVerifyFailedMessage((message), #condition, __LINE__, __FILE__); \
  } while (0)

// The 64 KB text collector. sClearTextBuffer empties it and returns it;
// sTextBufferPrintF appends with the room that is left.
char* sClearTextBuffer();
char* sGetTextBuffer();
bool sTextBufferPrintFArgs(const char* format, sFormatArgs args);
template <class... A>
void sTextBufferPrintF(const char* format, const A&... args)
{
  sFORMAT_ARGS(args);
  sTextBufferPrintFArgs(format, formatArgs_);
}
