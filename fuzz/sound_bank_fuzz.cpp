// Sound banks are outside data: any bytes are read within the file, and
// what the reader accepts loads into the slots and plays without touching
// memory outside the bank.
#include "base/core/memory.hpp"
#include "base/sys/sound_bank.hpp"
#include "base/sys/sound_engine.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "platform/audio.hpp"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static sSoundEngine* engine = [] {
    InstallFuzzFatalHandler();
    (void)std::freopen("/dev/null", "w", stderr);
    platform::audio::SetPullMode(true);
    sSoundEngine* made = sNEW(sSoundEngine);
    made->Start();
    return made;
  }();
  sSoundBankEntry entries[sSOUND_SLOTS];
  int count = 0;
  bool ok = ReadSoundBank(data, size, entries, sSOUND_SLOTS, &count);
  if (ok != engine->LoadBankData(data, int(size)))
    __builtin_trap();
  if (ok) {
    for (int slot = 0; slot < 8; slot++)
      engine->PlaySample(slot, 0, 0, 0);
    int16_t out[2 * 256];
    platform::audio::Pull(out, 256);
  }
  engine->FreeAllSamples();
  return 0;
}
