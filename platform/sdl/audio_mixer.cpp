// The software mixer: every playing buffer is resampled to the output rate
// by linear interpolation, weighted by its volume and pan, summed in float
// and clipped to 16 bits. One mutex guards the buffers; the mix holds it for
// one block, so a buffer never changes in the middle of a block.
#include "platform/sdl/audio_mixer.hpp"

#include "platform/audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace platform::audio {

namespace {

// PCM shared by a buffer and its duplicates.
struct SampleData {
  int16_t* samples;
  int frames;
  int channels;
  int rate;
  int refs;
};

}  // namespace

struct Buffer {
  SampleData* data;
  bool streaming;
  bool playing = false;
  bool loop = false;
  // Play position in frames of the buffer, 32.32 fixed point, and the step
  // per output frame.
  uint64_t position = 0;
  uint64_t step = 0;
  int frequency = 0;
  int volume = 0;
  int pan = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  // The lock area: the streaming buffer's lives as long as the buffer, a
  // static buffer's only between lock and unlock.
  uint8_t* staging = nullptr;
  int lockOffset = 0;
  int lockBytes = 0;
};

namespace {

constexpr int kBlockFrames = 1024;

std::mutex gMutex;
bool gOpen = false;
std::vector<Buffer*> gBuffers;
float gMix[kBlockFrames * kOutputChannels];

int DataBytes(const SampleData& data)
{
  return data.frames * data.channels * 2;
}

int FrameBytes(const Buffer* buffer)
{
  return buffer->data->channels * 2;
}

// Hundredths of a decibel to a linear factor; -10000 and below is silence.
float Gain(int hundredths)
{
  if (hundredths <= kVolumeMin)
    return 0.0f;
  if (hundredths >= 0)
    return 1.0f;
  return std::pow(10.0f, float(hundredths) / 2000.0f);
}

void UpdateGains(Buffer* buffer)
{
  // The pan takes its amount off the far side only.
  buffer->gainLeft = Gain(buffer->volume - std::max(buffer->pan, 0));
  buffer->gainRight = Gain(buffer->volume + std::min(buffer->pan, 0));
}

void UpdateStep(Buffer* buffer)
{
  int hz = buffer->frequency ? buffer->frequency : buffer->data->rate;
  buffer->step = (uint64_t(hz) << 32) / uint64_t(kOutputRate);
}

Buffer* NewBuffer(SampleData* data, bool streaming)
{
  Buffer* buffer = new (std::nothrow) Buffer{data, streaming};
  if (!buffer)
    return nullptr;
  UpdateStep(buffer);
  gBuffers.push_back(buffer);
  data->refs++;
  return buffer;
}

void FreeBuffer(Buffer* buffer)
{
  auto found = std::find(gBuffers.begin(), gBuffers.end(), buffer);
  if (found != gBuffers.end()) {
    *found = gBuffers.back();
    gBuffers.pop_back();
  }
  if (--buffer->data->refs == 0) {
    delete[] buffer->data->samples;
    delete buffer->data;
  }
  delete[] buffer->staging;
  delete buffer;
}

// Adds `frames` output frames of one buffer to the block.
void MixBuffer(Buffer* buffer, int frames)
{
  const SampleData& data = *buffer->data;
  const int16_t* pcm = data.samples;
  const uint64_t end = uint64_t(data.frames) << 32;
  const float left = buffer->gainLeft;
  const float right = buffer->gainRight;
  float* mix = gMix;
  for (int i = 0; i < frames; i++, mix += 2) {
    if (buffer->position >= end) {
      if (!buffer->loop) {
        buffer->playing = false;
        buffer->position = end;
        return;
      }
      buffer->position %= end;
    }
    uint32_t index = uint32_t(buffer->position >> 32);
    float fraction = float(uint32_t(buffer->position)) * (1.0f / 4294967296.0f);
    uint32_t next = index + 1;
    if (next >= uint32_t(data.frames))
      next = buffer->loop ? 0 : index;
    if (data.channels == 1) {
      float a = pcm[index];
      float value = a + (float(pcm[next]) - a) * fraction;
      mix[0] += value * left;
      mix[1] += value * right;
    } else {
      float a = pcm[index * 2];
      float b = pcm[index * 2 + 1];
      mix[0] += (a + (float(pcm[next * 2]) - a) * fraction) * left;
      mix[1] += (b + (float(pcm[next * 2 + 1]) - b) * fraction) * right;
    }
    buffer->position += buffer->step;
  }
}

}  // namespace

void OpenMixer()
{
  std::lock_guard<std::mutex> hold(gMutex);
  gOpen = true;
}

void CloseMixer()
{
  std::lock_guard<std::mutex> hold(gMutex);
  while (!gBuffers.empty())
    FreeBuffer(gBuffers.back());
  gOpen = false;
}

bool MixerOpen()
{
  std::lock_guard<std::mutex> hold(gMutex);
  return gOpen;
}

void MixOutput(int16_t* out, int frames)
{
  std::lock_guard<std::mutex> hold(gMutex);
  while (frames > 0) {
    int block = std::min(frames, kBlockFrames);
    std::fill(gMix, gMix + block * kOutputChannels, 0.0f);
    for (Buffer* buffer : gBuffers)
      if (buffer->playing)
        MixBuffer(buffer, block);
    for (int i = 0; i < block * kOutputChannels; i++) {
      long value = std::lrint(gMix[i]);
      out[i] = int16_t(std::clamp(value, -32768L, 32767L));
    }
    out += block * kOutputChannels;
    frames -= block;
  }
}

Buffer* CreateBuffer(int channels, int rate, int bytes, bool streaming)
{
  if ((channels != 1 && channels != 2) || rate <= 0 || rate > kFrequencyMax || bytes < channels * 2)
    return nullptr;
  std::lock_guard<std::mutex> hold(gMutex);
  if (!gOpen)
    return nullptr;
  int frames = bytes / (channels * 2);
  int16_t* samples = new (std::nothrow) int16_t[size_t(frames) * size_t(channels)]();
  SampleData* data = samples ? new (std::nothrow) SampleData{samples, frames, channels, rate, 0} : nullptr;
  if (!data) {
    delete[] samples;
    return nullptr;
  }
  uint8_t* staging = nullptr;
  if (streaming && !(staging = new (std::nothrow) uint8_t[size_t(DataBytes(*data))]())) {
    delete[] data->samples;
    delete data;
    return nullptr;
  }
  Buffer* buffer = NewBuffer(data, streaming);
  if (!buffer) {
    delete[] staging;
    delete[] data->samples;
    delete data;
    return nullptr;
  }
  buffer->staging = staging;
  return buffer;
}

Buffer* DuplicateBuffer(Buffer* source)
{
  std::lock_guard<std::mutex> hold(gMutex);
  if (!gOpen || source->streaming)
    return nullptr;
  Buffer* buffer = NewBuffer(source->data, false);
  if (!buffer)
    return nullptr;
  buffer->frequency = source->frequency;
  buffer->volume = source->volume;
  buffer->pan = source->pan;
  UpdateStep(buffer);
  UpdateGains(buffer);
  return buffer;
}

void ReleaseBuffer(Buffer* buffer)
{
  if (!buffer)
    return;
  std::lock_guard<std::mutex> hold(gMutex);
  FreeBuffer(buffer);
}

bool LockBuffer(Buffer* buffer, int offset, int bytes, void** part1, int* bytes1, void** part2, int* bytes2)
{
  std::lock_guard<std::mutex> hold(gMutex);
  int size = DataBytes(*buffer->data);
  if (offset < 0 || offset >= size || bytes < 0 || bytes > size || buffer->lockBytes)
    return false;
  if (!buffer->staging && !(buffer->staging = new (std::nothrow) uint8_t[size_t(size)]()))
    return false;
  buffer->lockOffset = offset;
  buffer->lockBytes = bytes;
  *part1 = buffer->staging + offset;
  *bytes1 = std::min(bytes, size - offset);
  *part2 = buffer->staging;
  *bytes2 = bytes - *bytes1;
  return true;
}

void UnlockBuffer(Buffer* buffer)
{
  std::lock_guard<std::mutex> hold(gMutex);
  if (!buffer->lockBytes)
    return;
  int size = DataBytes(*buffer->data);
  uint8_t* samples = reinterpret_cast<uint8_t*>(buffer->data->samples);
  int first = std::min(buffer->lockBytes, size - buffer->lockOffset);
  std::memcpy(samples + buffer->lockOffset, buffer->staging + buffer->lockOffset, size_t(first));
  std::memcpy(samples, buffer->staging, size_t(buffer->lockBytes - first));
  buffer->lockBytes = 0;
  if (!buffer->streaming) {
    delete[] buffer->staging;
    buffer->staging = nullptr;
  }
}

void Play(Buffer* buffer, bool loop)
{
  std::lock_guard<std::mutex> hold(gMutex);
  buffer->loop = loop;
  buffer->playing = true;
}

void Stop(Buffer* buffer)
{
  std::lock_guard<std::mutex> hold(gMutex);
  buffer->playing = false;
}

void SetPosition(Buffer* buffer, int byte)
{
  std::lock_guard<std::mutex> hold(gMutex);
  int frame = std::clamp(byte / FrameBytes(buffer), 0, buffer->data->frames);
  buffer->position = uint64_t(frame) << 32;
}

// A looping buffer that has played up to its end is at its start: the mix
// wraps its position only when it reads the next frame, and a reader of a
// streaming buffer must not take the end for a whole lap not yet refilled.
int GetPlayPosition(Buffer* buffer)
{
  std::lock_guard<std::mutex> hold(gMutex);
  uint64_t frame = buffer->position >> 32;
  if (buffer->loop)
    frame %= uint64_t(buffer->data->frames);
  return int(frame) * FrameBytes(buffer);
}

bool SetFrequency(Buffer* buffer, int hz)
{
  if (hz < 0 || hz > kFrequencyMax)
    return false;
  std::lock_guard<std::mutex> hold(gMutex);
  buffer->frequency = hz;
  UpdateStep(buffer);
  return true;
}

bool SetVolume(Buffer* buffer, int volume)
{
  if (volume < kVolumeMin || volume > kVolumeMax)
    return false;
  std::lock_guard<std::mutex> hold(gMutex);
  buffer->volume = volume;
  UpdateGains(buffer);
  return true;
}

int GetVolume(Buffer* buffer)
{
  std::lock_guard<std::mutex> hold(gMutex);
  return buffer->volume;
}

bool SetPan(Buffer* buffer, int pan)
{
  if (pan < kPanLeft || pan > kPanRight)
    return false;
  std::lock_guard<std::mutex> hold(gMutex);
  buffer->pan = pan;
  UpdateGains(buffer);
  return true;
}

}  // namespace platform::audio
