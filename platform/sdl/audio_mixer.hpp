#pragma once
// The software mixer behind platform/audio: the buffers and the mix of one
// block of output. The device callback and Pull call MixOutput.

#include <cstdint>

namespace platform::audio {

// Makes buffers available; CloseMixer releases every buffer left.
void OpenMixer();
void CloseMixer();
bool MixerOpen();
// Mixes `frames` output frames of every playing buffer into `out`.
void MixOutput(int16_t* out, int frames);

}  // namespace platform::audio
