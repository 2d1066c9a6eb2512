#pragma once
// The profiler's sections around the application's entry points.

enum PerfSection : int {
  PERF_ONPAINT = 1,
  PERF_ONFRAME = 2,
  PERF_ONTICK = 3,
  PERF_ONKEY = 4,
  PERF_ONPAINTGUI = 5,
};

void PerfBegin(int section);
void PerfEnd(int section);
// Once per painted frame.
void sPerformerFrameStep();
