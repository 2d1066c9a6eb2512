#include "fuzz/bitmap_fuzz_harness.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace {

int gBaseBlocks = 0;

}  // namespace

void StartBitmapFuzzing()
{
  StartFuzzEngine();
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

sBitmap* NewFuzzBitmap()
{
  sBitmap* bitmap = sNEW(sBitmap);
  if (!bitmap)
    __builtin_trap();
  return bitmap;
}

void EndBitmapInput()
{
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
}
