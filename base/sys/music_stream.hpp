#pragma once
// The four music-stream channels of the sound engine and the fill routine
// that decodes channel 0 into the streaming buffer. The channel operations
// themselves are sSoundEngine's (music_stream.cpp).

#include <cstdint>

// Bytes decoded per read at most.
constexpr int sSTREAM_DECODE_BYTES = 8192;

// Decodes channel 0 into `frames` stereo frames: the stream's data (mono
// data on both sides), silence for what the stream no longer gives, every
// sample scaled by the channel volume. Runs with the stream lock held, on
// the sound thread or while the streaming buffer is made.
void FillStreamFrames(int16_t* out, int frames);

// Clears every channel and closes open decoders (a new engine, or tests).
void ResetStreamChannels();
