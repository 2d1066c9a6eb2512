// The object-stream reader over arbitrary bytes, with the engine's classes
// and 'NAME' registered. A stream that reads is written again; what the
// writer makes must read back and write the same words. After every input
// the broker is reset and must hold nothing but the prototypes, and no
// block of the heap may be left over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int gBaseBlocks = 0;

void StartBroker()
{
  StartFuzzEngine();
  sBrokerInstance->AddClass(sNEW(sNamedObject));
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

std::vector<uint8_t> Write(sSimpleObject* root, size_t room)
{
  std::vector<uint8_t> buffer(room);
  sWordWriter out(buffer.data(), buffer.size());
  if (!sBrokerInstance->WriteStream(out, root))
    return {};
  buffer.resize(out.Written());
  return buffer;
}

void ReadWriteRead(const uint8_t* data, size_t size)
{
  sWordReader in(data, size);
  sSimpleObject* root = sBrokerInstance->ReadStream(in);
  if (!root)
    return;
  // Records are written at most a quarter longer than they were read (a
  // version-1 texture record gains a name and a word).
  std::vector<uint8_t> first = Write(root, size * 2 + 64);
  sRelease(root);
  if (first.empty())
    __builtin_trap();
  sWordReader again(first.data(), first.size());
  sSimpleObject* copy = sBrokerInstance->ReadStream(again);
  if (!copy)
    __builtin_trap();
  std::vector<uint8_t> second = Write(copy, first.size());
  sRelease(copy);
  if (second != first)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (StartBroker(), true);
  (void)started;
  try {
    ReadWriteRead(data, size);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
  return 0;
}
