// The start crew file's reader over arbitrary text: every call must end,
// and what it reads must keep inside its limits, each animation naming one
// of the objects and each object one of the banks; the choice of a node's
// animation then picks one of that key's or none.
#include "main/show/start_crew.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size >= size_t(StartCrew::kMaxFileBytes))
    return 0;
  std::vector<char> text(data, data + size);
  text.push_back(0);
  StartCrew crew;
  if (ReadStartCrew(text.data(), crew))
    return 0;
  if (crew.bankCount > StartCrew::kMaxBanks || crew.objectCount > StartCrew::kMaxObjects ||
      crew.animationCount > StartCrew::kMaxAnimations)
    std::abort();
  for (int i = 0; i < crew.objectCount; i++)
    if (crew.objects[i].bank < 0 || crew.objects[i].bank >= crew.bankCount)
      std::abort();
  for (int i = 0; i < crew.animationCount; i++) {
    const CrewAnimation& a = crew.animations[i];
    if (a.object < 0 || a.object >= crew.objectCount || a.startMs < 0 || a.endMs < a.startMs)
      std::abort();
  }
  unsigned draw = 0;
  for (int i = 0; i < crew.objectCount; i++) {
    uint32_t key = crew.objects[i].key;
    int pick = ChooseCrewAnimation(crew, key, [&](int n) { return int(draw++ % unsigned(n)); });
    if (pick >= 0 && crew.objects[crew.animations[pick].object].key != key)
      std::abort();
  }
  return 0;
}
