// The fx table over arbitrary bytes: a table that loads answers every
// lookup inside the file, and the words of every entry's data are read.
#include "base/fx/fx_table.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::vector<uint32_t> words(size / 4);
  if (!words.empty())
    std::memcpy(words.data(), data, words.size() * 4);
  FxTable table;
  if (!table.Load(std::move(words)))
    return 0;
  volatile uint32_t sum = uint32_t(table.Stamp());
  for (uint16_t a = 0; a < 8; a++)
    for (uint16_t b : {uint16_t(0), uint16_t(1), uint16_t(0x1800)}) {
      std::span<const uint32_t> found;
      table.Find(a, b, &found);
      for (uint32_t word : found)
        sum = sum + word;
      for (uint32_t word : table.FindExact(a, b, 17, 1))
        sum = sum + word;
    }
  return 0;
}
