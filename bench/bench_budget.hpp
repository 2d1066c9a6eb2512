#pragma once
// A budget as a benchmark's reference: one iteration of that many seconds,
// registered with UseManualTime. Google Benchmark names such a figure
// ".../manual_time" and gives the budget in its real-time column, which
// scripts/bench.sh reads for those figures.

#include <benchmark/benchmark.h>

inline void Budget(benchmark::State& state, double seconds)
{
  for (auto _ : state)
    state.SetIterationTime(seconds);
}
