#pragma once
// Generated sounds for the game's content and the tests: sine tones and
// simple tunes of them, as interleaved 16-bit PCM.

#include <cstdint>
#include <vector>

// A sine tone of `frames` frames at `hz`, peak `amplitude` (0 to 32767);
// with two channels both sides carry it.
std::vector<int16_t> MakeTone(int frames, int channels, int rate, float hz, int amplitude);

// A tune: one note of `noteFrames` frames per entry of `notes` (Hz, 0 is a
// rest), each faded in and out over a few milliseconds so that notes do not
// click. With two channels the right side is a fifth above the left.
std::vector<int16_t> MakeTune(const std::vector<float>& notes, int noteFrames, int channels, int rate, int amplitude);
