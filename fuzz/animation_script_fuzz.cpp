// The animation script's readers over arbitrary bytes: the first byte
// chooses the text form (ParseText) or the binary form (Read); whatever was
// read is then played by a player over every group of the script, advanced
// by times taken from the input, and its lookups asked. Every call must end
// and no heap block may be left over.
#include "base/core/memory.hpp"
#include "base/draw/animation_script.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Play(const sAnimationScript& script, const uint8_t* data, size_t size)
{
  for (int i = 0; i < script.Count() && i < 8; i++) {
    const sAnimationSequence& s = *script.Sequence(i);
    sAnimationPlayer player;
    player.SetGroup(script, s.nameId & 0xff00, i % 3 == 0 ? -1 : 50, i % 2 ? 0.25f : 0.0f);
    for (size_t k = 0; k < size && k < 32; k++) {
      player.Advance(script, int32_t(data[k]) * (k % 4 == 0 ? 1000 : 7));
      script.GetFrameTime(player);
      script.GetProgress(player);
      script.SetProgress(player, float(data[k]) / 200.0f);
      if (data[k] == 0x55)
        player.Force(s.nameId, s.data);
    }
    player.Reset(s.nameId);
    player.Advance(script, 12345);
    script.GetLoopedTime(s.nameId, 99999);
    script.GetTimeAtFraction(s.nameId, 3.75f);
    script.GetFractionAt(int32_t(uint32_t(s.startFrame) * 40u));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool started = (StartFuzzEngine(), true);
  (void)started;
  if (size == 0)
    return 0;
  int64_t before = sGetMemoryStats().liveBlocks;
  {
    sAnimationScript script;
    if (data[0] & 1) {
      std::vector<char> text(data + 1, data + size);
      text.push_back(0);
      script.ParseText(text.data());
    } else {
      script.Read(data + 1, size - 1);
    }
    Play(script, data + 1, size - 1);
  }
  if (sGetMemoryStats().liveBlocks != before)
    std::abort();
  return 0;
}
