// The object-stream reader over arbitrary bytes, with the engine's classes
// and 'NAME' registered. A stream that reads is written again; what the
// writer makes must read back and write the same words; only a stream
// holding an FX container's billboard lists, which are read but never
// written, may fail to write. After every input the broker is reset and
// must hold nothing but the prototypes, and no block of the heap may be
// left over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/draw/fx_container.hpp"
#include "fuzz/support/record_round_trip.hpp"

#include <cstdint>

namespace {

void StartBroker()
{
  StartFuzzEngine();
  sBrokerInstance->AddClass(sNEW(sNamedObject));
}

bool NoBillboardLists(sSimpleObject*)
{
  for (int i = 0; i < sBrokerInstance->ObjectCount(); i++)
    if (dynamic_cast<sFxBillboardList*>(sBrokerInstance->ObjectAt(i)))
      return false;
  return true;
}

}  // namespace

// Records are written at most a quarter longer than they were read (a
// version-1 texture record gains a name and a word).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzStreamRoundTrip(data, size, size * 2 + 64, StartBroker, [](sSimpleObject*) {}, NoBillboardLists);
}
