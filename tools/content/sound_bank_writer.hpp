#pragma once
// Writes "snd1" sound banks from PCM held in memory.

#include <cstdint>
#include <vector>

struct SoundBankSample {
  uint32_t flags;   // voice count, loop and stereo flags (sSAMPLE_*)
  uint32_t volume;  // linear 16.16, 0x10000 = 1.0
  uint32_t rate;    // Hz
  std::vector<int16_t> pcm;  // interleaved left/right when stereo
};

// The bank file: header, entry table, then every sample's data in order.
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankSample>& samples);
