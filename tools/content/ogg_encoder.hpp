#pragma once
// Ogg Vorbis encoding of generated sound, for the music tracks and the
// commentary takes of the game's content.

#include <cstdint>
#include <vector>

// Encodes interleaved 16-bit PCM of `channels` (1 or 2) at `rate` with
// variable bit rate at `quality` (-0.1 to 1.0). The stream serial number
// fixes the output, so the same input always gives the same file. Empty on
// failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality, int serial);
