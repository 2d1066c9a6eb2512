#pragma once
// State buffers: the fixed-function device states of a material compiled
// into a list of (state index, value) words and interned, so that every
// material compiling to the same list shares one slot. Applying a material
// replays its slot's list through the device-state cache.

#include <cstdint>

class sMaterial;

constexpr int kStateBufferSlots = 256;  // slot 0 is never used
constexpr int kStateBufferWords = 128;  // the last word always ends the list

// A list being built: each word holds the state index in its low 16 bits
// and the value in its high 16 bits; a zero word ends it. The texture
// coordinate index keeps its generation flags: its value field holds the
// flags (bits 16-27 of the value) in its high 12 bits and the set in its low
// four bits.
class sStateList {
public:
  // Appends a state; a value that does not fit its field or a 128th entry
  // is an assertion.
  void Add(uint32_t index, uint32_t value);
  int Count() const { return count_; }
  const uint32_t* Words() const { return words_; }

private:
  uint32_t words_[kStateBufferWords] = {};
  int count_ = 0;
};

struct sStateBuffer {
  uint32_t entries[kStateBufferWords];
  uint32_t hash;
  int useCount;  // 0: free
};

// The word of a state and its reverse.
uint32_t sEncodeState(uint32_t index, uint32_t value);
void sDecodeState(uint32_t word, uint32_t& index, uint32_t& value);
// h := rotate-left(h, 3) + w over the list's 16-bit halves up to its end.
uint32_t sHashStateList(const uint32_t* words);

// The slot of the list: the first slot in use with the same hash and words
// gets one more use; else the first free slot takes a copy with use count 1.
// No free slot is the fatal "ran out of statebuffers".
int sInternStateList(const sStateList& list);
// Builds the material's list (the table of material_states) and interns it.
int CompileStateBuffer(sMaterial* material);
// One use fewer; 0 does nothing.
void sReleaseStateBuffer(int slot);
const sStateBuffer& sGetStateBuffer(int slot);
// Replays a slot's list through the device-state cache ("SetStates").
void sReplayStateBuffer(int slot);
// Tests: every slot free.
void sResetStateBuffers();

// The slot replayed last (0 none); forgotten with the device states.
extern int sCurrentStateBuffer;
