/*
 * Packs device states into words, shares equal lists through a table of counted slots and replays
 * a slot on the device. A material's list is built, then interned, and from there on only the slot
 * number is passed around. Each interning adds one use, which one release takes back.
 */
#include "base/gfx/state_buffer.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_stats.hpp"

#include <bit>
#include <cstring>

using namespace platform::gpu;

int sCurrentStateBuffer = 0;

namespace {

sStateBuffer gSlots[kStateBufferSlots];

constexpr uint32_t kCoordIndexState = 11;

// Matches 267, 299 and so on up to 491: offset 11 in each block of 32.
bool IsCoordIndex(uint32_t index)
{
  return index >= 256 && index < 512 && (index - 256) % 32 == kCoordIndexState;
}

}  // namespace

// Index 0 is refused because a zero word ends a list. Example: index 267 with value 0x20001 packs
// the value to 0x21 and gives the word 0x0021010B; decoding restores 0x20001.
uint32_t sEncodeState(uint32_t index, uint32_t value)
{
  sVERIFY(index > 0 && index <= 0xFFFF);
  if (IsCoordIndex(index)) {
    sVERIFY((value & 0xFFF0) == 0 && (value >> 28) == 0);
    value = ((value >> 16) << 4) | (value & 0xF);
  }
  sVERIFY(value <= 0xFFFF);
  return index | (value << 16);
}

void sDecodeState(uint32_t word, uint32_t& index, uint32_t& value)
{
  index = word & 0xFFFF;
  value = word >> 16;
  if (IsCoordIndex(index))
    value = ((word >> 20) << 16) | (value & 0xF);
}

void sStateList::Add(uint32_t index, uint32_t value)
{
  sVERIFY(count_ < kStateBufferWords - 1);
  words_[count_++] = sEncodeState(index, value);
}

uint32_t sHashStateList(const uint32_t* words)
{
  uint32_t h = 0;
  for (int i = 0; i < kStateBufferWords && words[i]; i++) {
    h = std::rotl(h, 3) + (words[i] & 0xFFFF);
    h = std::rotl(h, 3) + (words[i] >> 16);
  }
  return h;
}

// Comparing whole arrays works because the words behind a list's end stay zero. The order of the
// states counts: the same states added in another order take another slot. All slots are searched
// for a match before a free one is taken, since releases leave gaps in front of used slots.
int sInternStateList(const sStateList& list)
{
  uint32_t hash = sHashStateList(list.Words());
  for (int slot = 1; slot < kStateBufferSlots; slot++) {
    sStateBuffer& b = gSlots[slot];
    if (b.useCount > 0 && b.hash == hash && std::memcmp(b.entries, list.Words(), sizeof b.entries) == 0) {
      b.useCount++;
      return slot;
    }
  }
  for (int slot = 1; slot < kStateBufferSlots; slot++) {
    sStateBuffer& b = gSlots[slot];
    if (b.useCount == 0) {
      std::memcpy(b.entries, list.Words(), sizeof b.entries);
      b.hash = hash;
      b.useCount = 1;
      return slot;
    }
  }
  sFatal("ran out of statebuffers");
}

// The caller gets one use of the slot and gives it back with sReleaseStateBuffer.
int CompileStateBuffer(sMaterial* material)
{
  sStateList list;
  sBuildMaterialStates(*material, list);
  return sInternStateList(list);
}

void sReleaseStateBuffer(int slot)
{
  if (slot <= 0)
    return;
  sVERIFY(slot < kStateBufferSlots && gSlots[slot].useCount > 0);
  // A freed slot may be filled with other states: the device no longer
  // holds "the current buffer" once it is free.
  if (--gSlots[slot].useCount == 0 && sCurrentStateBuffer == slot)
    sCurrentStateBuffer = 0;
}

const sStateBuffer& sGetStateBuffer(int slot)
{
  sVERIFY(slot > 0 && slot < kStateBufferSlots);
  return gSlots[slot];
}

void sReplayStateBuffer(int slot)
{
  sCount(STAT_SETSTATES);
  const sStateBuffer& b = sGetStateBuffer(slot);
  for (int i = 0; i < kStateBufferWords && b.entries[i]; i++) {
    uint32_t index, value;
    sDecodeState(b.entries[i], index, value);
    SetDeviceState(index, value);
  }
}

// Slot numbers still held elsewhere become stale: releasing one afterwards fails the use count
// assertion.
void sResetStateBuffers()
{
  std::memset(gSlots, 0, sizeof gSlots);
  sCurrentStateBuffer = 0;
}
