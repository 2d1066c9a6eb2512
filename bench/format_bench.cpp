// The engine formatter against the C library's snprintf on the same numbers
// and texts: ints, negative ints, hex, floats at two precisions, short
// strings and a mixed line. One item is one formatted text.
#include "base/core/format.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kCount = 64;

struct Numbers {
  int ints[kCount];
  int negatives[kCount];
  unsigned hex[kCount];
  double reals[kCount];
  const char* words[kCount];

  Numbers()
  {
    static const char* const kWords[] = {"ski", "gate", "slalom", "downhill", "run", "time", "best", "lap"};
    uint32_t state = 0x12345678;
    for (int i = 0; i < kCount; i++) {
      state = state * 214013u + 2531011u;
      ints[i] = int(state >> 8) % 1000000;
      negatives[i] = -ints[i] - 1;
      hex[i] = state;
      reals[i] = double(int(state >> 12) % 2000000 - 1000000) / 1000.0;
      words[i] = kWords[i % 8];
    }
  }
};

const Numbers kNumbers;
constexpr int kItemsPerRound = 7 * kCount;

// The same texts through either formatter; `print` is called once per item.
template <class Print>
void FormatAll(benchmark::State& state, Print print)
{
  char text[64];
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) {
      print(text, "%d", kNumbers.ints[i]);
      print(text, "%d", kNumbers.negatives[i]);
      print(text, "%x", kNumbers.hex[i]);
      print(text, "%.2f", kNumbers.reals[i]);
      print(text, "%.4f", kNumbers.reals[i]);
      print(text, "%s", kNumbers.words[i]);
      print(text, "%s %5d %08x %.2f", kNumbers.words[i], kNumbers.ints[i], kNumbers.hex[i], kNumbers.reals[i]);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kItemsPerRound);
}

void FormatOurs(benchmark::State& state)
{
  FormatAll(state, [](char* text, const char* format, const auto&... args) {
    sSPrintF(text, 64, format, args...);
    benchmark::DoNotOptimize(text);
    benchmark::ClobberMemory();
  });
}

void FormatReference(benchmark::State& state)
{
  FormatAll(state, [](char* text, const char* format, const auto&... args) {
    std::snprintf(text, 64, format, args...);
    benchmark::DoNotOptimize(text);
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(FormatOurs)->Name("Format/ours");
BENCHMARK(FormatReference)->Name("Format/ref:snprintf");

BENCHMARK_MAIN();
