#pragma once
// Sound output, in place of the host's sound device: one output of 44100 Hz,
// 16-bit stereo, fed by our own mixer from sound buffers. A buffer holds
// 16-bit PCM (1 or 2 channels at its own rate) and plays once or looping,
// with its own frequency, volume and pan; duplicates share the data of their
// source. The mixer runs in the device's callback; in pull mode there is no
// device and Pull mixes into memory instead, which is how tests listen.
// Every call may come from any thread; the mixer never calls back into the
// engine.

#include <cstdint>

namespace platform::audio {

// The output format.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// Volume in hundredths of a decibel: 0 full, -10000 silent.
constexpr int kVolumeMax = 0;
constexpr int kVolumeMin = -10000;
// Pan in hundredths of a decibel taken off the far side: -10000 only the
// left channel sounds, 10000 only the right.
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;
// Frequency in Hz; 0 means the buffer's own rate.
constexpr int kFrequencyMax = 100000;

struct Buffer;

// With pull mode set before Open, no device is opened: the output is read
// with Pull. Tests set it; the game never does.
void SetPullMode(bool pull);
// Opens the output (the device, or the pull mixer); false when there is no
// device.
bool Open();
// Releases every buffer and closes the output.
void Close();
// Mixes `frames` frames (interleaved left/right) of every playing buffer
// into `out` and moves the buffers on, as the device does in its callback.
// Only in pull mode; without an open output it writes silence.
void Pull(int16_t* out, int frames);

// A buffer of `bytes` bytes of 16-bit PCM with `channels` (1 or 2) at
// `rate` Hz, silent, stopped at position 0; null when the format is not
// usable or the output is not open. The length is cut to whole frames. A
// streaming buffer is refilled while it plays and keeps its lock area; a
// static one is written once and frees it at the unlock.
Buffer* CreateBuffer(int channels, int rate, int bytes, bool streaming);
// A new buffer over the same data, stopped at position 0 with the source's
// frequency, volume and pan; the data lives until its last buffer goes.
Buffer* DuplicateBuffer(Buffer* source);
// Stops and frees; null is ignored.
void ReleaseBuffer(Buffer* buffer);

// Gives write access to `bytes` bytes from byte `offset`, wrapping at the
// end: the second part is the wrapped rest (or empty). The data is taken
// over by UnlockBuffer, so the mixer never reads half-written samples.
// False when the range is longer than the buffer.
bool LockBuffer(Buffer* buffer, int offset, int bytes, void** part1, int* bytes1, void** part2, int* bytes2);
void UnlockBuffer(Buffer* buffer);

// Plays from the current position, once or looping.
void Play(Buffer* buffer, bool loop);
// Stops at the current position.
void Stop(Buffer* buffer);
// Sets the play position in bytes (cut to a whole frame).
void SetPosition(Buffer* buffer, int byte);
// The play position in bytes; always inside a looping buffer, whose end is
// its start.
int GetPlayPosition(Buffer* buffer);

// Each setter refuses a value outside its range and keeps the old one.
bool SetFrequency(Buffer* buffer, int hz);
bool SetVolume(Buffer* buffer, int volume);
int GetVolume(Buffer* buffer);
bool SetPan(Buffer* buffer, int pan);

}  // namespace platform::audio
