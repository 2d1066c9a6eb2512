// The object-stream reader over arbitrary bytes, with the engine's classes
// and 'NAME' registered. A stream that reads is written again; what the
// writer makes must read back and write the same words. After every input
// the broker is reset and must hold nothing but the prototypes, and no
// block of the heap may be left over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "fuzz/support/record_round_trip.hpp"

#include <cstdint>

namespace {

void StartBroker()
{
  StartFuzzEngine();
  sBrokerInstance->AddClass(sNEW(sNamedObject));
}

}  // namespace

// Records are written at most a quarter longer than they were read (a
// version-1 texture record gains a name and a word).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzStreamRoundTrip(data, size, size * 2 + 64, StartBroker, [](sSimpleObject*) {});
}
