#pragma once
// The round trip of a record reader over arbitrary bytes: a record that
// reads is written again, and what the writer made must read back and
// write the same words. No block of the heap may be left over. `Object`
// is a broker object with Read and Write; `room` gives the buffer of the
// first write for an input of `size` bytes.

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/word_cursor.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Object>
std::vector<uint8_t> WriteRecord(Object& object, size_t room)
{
  std::vector<uint8_t> buffer(room);
  sWordWriter out(buffer.data(), buffer.size());
  if (!object.Write(out))
    return {};
  buffer.resize(out.Written());
  return buffer;
}

template <class Object>
void ReadWriteRead(const uint8_t* data, size_t size, size_t room)
{
  std::vector<uint8_t> first;
  {
    Object object;
    sWordReader in(data, size);
    if (!object.Read(in))
      return;
    first = WriteRecord(object, room);
    if (first.empty())
      __builtin_trap();
  }
  Object copy;
  sWordReader again(first.data(), first.size());
  if (!copy.Read(again))
    __builtin_trap();
  if (WriteRecord(copy, first.size()) != first)
    __builtin_trap();
}

// One input of a target: the engine started once, the round trip, a fatal
// error taken as rejected input, and the heap as it was before.
template <class Object>
int FuzzRecordRoundTrip(const uint8_t* data, size_t size, size_t room)
{
  static const int baseBlocks = (StartFuzzEngine(), sGetMemoryStats().liveBlocks);
  try {
    ReadWriteRead<Object>(data, size, room);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  if (sGetMemoryStats().liveBlocks != baseBlocks)
    __builtin_trap();
  return 0;
}

// The same for an object stream read through the broker: `ask` sees the
// root that was read before it is released; `writable` says whether the
// stream read must be written again (a class may hold data it only reads).
// After every input the broker is reset and must hold nothing but the
// prototypes, and the heap is as it was once `start` had run.
std::vector<uint8_t> WriteObjectStream(sSimpleObject* root, size_t room);
// A stream that the writer made reads back and writes the same bytes.
void ReadWriteAgain(const std::vector<uint8_t>& first);

template <class Start, class Ask, class Writable>
int FuzzStreamRoundTrip(const uint8_t* data, size_t size, size_t room, Start start, Ask ask, Writable writable)
{
  static const int baseBlocks = (start(), sGetMemoryStats().liveBlocks);
  try {
    sWordReader in(data, size);
    if (sSimpleObject* root = sBrokerInstance->ReadStream(in)) {
      std::vector<uint8_t> first = WriteObjectStream(root, room);
      const bool mustWrite = writable(root);
      ask(root);
      sRelease(root);
      if (first.empty() && mustWrite)
        __builtin_trap();
      if (!first.empty())
        ReadWriteAgain(first);
    }
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != baseBlocks)
    __builtin_trap();
  return 0;
}

template <class Start, class Ask>
int FuzzStreamRoundTrip(const uint8_t* data, size_t size, size_t room, Start start, Ask ask)
{
  return FuzzStreamRoundTrip(data, size, room, start, ask, [](sSimpleObject*) { return true; });
}
