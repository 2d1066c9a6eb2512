#pragma once
// Sound banks ("snd1" files): a 16-byte header (magic, version 2, entry
// count, an unused word), one 16-byte record per entry (flags, data length
// in bytes, linear 16.16 volume, sample rate in Hz), then the signed 16-bit
// PCM of every entry in entry order, interleaved left/right when stereo.
// All words are 32-bit little-endian.

#include "base/core/types.hpp"

#include <cstddef>
#include <cstdint>

constexpr uint32_t sSOUND_BANK_MAGIC = sMakeCode("snd1");
constexpr uint32_t sSOUND_BANK_VERSION = 2;
constexpr int sSOUND_BANK_HEADER_BYTES = 16;
constexpr int sSOUND_BANK_ENTRY_BYTES = 16;

// Flags of a bank entry and of sSoundEngine::CreateSample.
enum : uint32_t {
  sSAMPLE_VOICE_MASK = 0xFF,  // voice count (0 still gives one voice)
  sSAMPLE_LOOP = 0x100,
  sSAMPLE_STEREO = 0x200,
};

// Linear bank volume 1.0.
constexpr uint32_t sSOUND_BANK_UNITY = 0x10000;

struct sSoundBankEntry {
  uint32_t flags;
  uint32_t length;  // bytes
  uint32_t volume;  // linear 16.16
  uint32_t rate;    // Hz
  const uint8_t* data;
};

// Reads the entry table of a bank of `size` bytes into `entries` (at most
// `capacity` of them) and sets `count` to the bank's entry count. False for
// a wrong magic or version, or when the table or the data of any entry runs
// past the end of the file.
bool ReadSoundBank(const void* data, size_t size, sSoundBankEntry* entries, int capacity, int* count);

// A bank volume in hundredths of a decibel: 1000 x log10(volume / 65536),
// truncated toward zero (0x8000 gives -301). Volume 0 is silence, -10000,
// and nothing is quieter than that.
int BankVolumeToHundredths(uint32_t volume);
