#pragma once
// A budget as a benchmark's reference: each iteration spends that many
// seconds of processor time, so that the budget stands in the time columns
// the figures are read from (a manual time would stand only in the real
// time, and the processor time would read as almost nothing).

#include <benchmark/benchmark.h>

#include <ctime>

inline void SpinBudget(benchmark::State& state, double seconds)
{
  auto cpuSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
  };
  for (auto _ : state) {
    double end = cpuSeconds() + seconds;
    while (cpuSeconds() < end) {
    }
  }
}
