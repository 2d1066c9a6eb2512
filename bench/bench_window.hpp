#pragma once
// What the frame benchmarks share: a quiet application and one engine, a
// window of a size with the engine's device on it, and the main program's
// start and run.

class sEngine;

// The engine the benchmarks draw with (sEng once started).
extern sEngine gBenchEngine;

// A window of width x height (full screen, or windowed and shown) and the
// engine's device on it.
void OpenBenchWindow(int width, int height, bool windowed = false);
void CloseBenchWindow();
// The quiet application and the engine made current, the engine's services
// and the video started.
void StartBenchEngine();
// Headless unless SDL_VIDEODRIVER says otherwise, so that no display's
// refresh rate caps the frames: starts the engine and runs the registered
// benchmarks.
int RunHeadlessBenchmarks(int argc, char** argv);
