#pragma once
// The program's spine: the process entry, the engine start, the main window
// and its window procedure, the frame driver and the fatal exit.

#include "platform/window.hpp"

// The process entry: runs the start-up, the message loop and the shutdown;
// returns the exit code. `commandLine` is the joined command line.
int sWinMain(const char* commandLine);
// Joins argv[1..] into one command line, quoting words with blanks.
void sJoinCommandLine(int argc, char** argv, char* dest, int size);

// Routes the debug output to the application and the fatal exit to
// sFatalExit, creates the broker and registers the engine's class
// prototypes.
void StartEngine();

// Creates the one main window; the create message opens the device, the
// sound engine and the input. Called once by sApplication::Init.
void CreateMainWindow(const char* title, int width, int height, int colourFormat, int flags);

// The window procedure: the engine's handling of each window message.
int EngineWndProc(const platform::WindowMessage& message);

// The frame driver: delivers queued keys, then one OnFrame per new
// millisecond and one OnTick per due 10 ms step (at most 50 per frame).
void RunFrameTicks();

// The engine's fatal exit (StartEngine installs it): debug print, window
// teardown (so the application's Exit still runs), the "Critical Error" box
// where a window system is there, exit code 1.
[[noreturn]] void sFatalExit(const char* message);
