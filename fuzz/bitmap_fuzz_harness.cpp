#include "fuzz/bitmap_fuzz_harness.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/sys/application.hpp"
#include "base/sys/engine_classes.hpp"
#include "fuzz/support/fuzz_support.hpp"

namespace {

// The readers print what they find odd for every bad input: keep it quiet.
class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};
QuietApp gApp;
int gBaseBlocks = 0;

}  // namespace

void StartBitmapFuzzing()
{
  InstallFuzzFatalHandler();
  sApp = &gApp;
  sBrokerInstance = sNEW(sBroker);
  for (int i = 0; i < kEngineClassCount; i++)
    if (sSimpleObject* prototype = kEngineClasses[i].make())
      sBrokerInstance->AddClass(prototype);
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
