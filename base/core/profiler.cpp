// Least form until the profiler lands: sections are not measured.
#include "base/core/profiler.hpp"

void PerfBegin(int) {}
void PerfEnd(int) {}
void sPerformerFrameStep() {}
