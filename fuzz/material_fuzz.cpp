// The material record reader over arbitrary bytes: the version, the layer
// flags, texture counts and indices, layer versions and the shader strings
// all come from the data. A record that reads is written again; what the
// writer makes must read back and write the same words. No block of the
// heap may be left over.
#include "base/core/memory.hpp"
#include "base/core/word_cursor.hpp"
#include "base/gfx/material.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdint>
#include <vector>

namespace {

int gBaseBlocks = 0;

void Start()
{
  StartFuzzEngine();
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

std::vector<uint8_t> Write(sMaterial& material, size_t room)
{
  std::vector<uint8_t> buffer(room);
  sWordWriter out(buffer.data(), buffer.size());
  if (!material.Write(out))
    return {};
  buffer.resize(out.Written());
  return buffer;
}

void ReadWriteRead(const uint8_t* data, size_t size)
{
  std::vector<uint8_t> first;
  {
    sMaterial material;
    sWordReader in(data, size);
    if (!material.Read(in))
      return;
    // Older versions grow to version 6 with the base block; strings are
    // written padded.
    first = Write(material, size + 256);
    if (first.empty())
      __builtin_trap();
  }
  sMaterial copy;
  sWordReader again(first.data(), first.size());
  if (!copy.Read(again))
    __builtin_trap();
  if (Write(copy, first.size()) != first)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (Start(), true);
  (void)started;
  try {
    ReadWriteRead(data, size);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
  return 0;
}
