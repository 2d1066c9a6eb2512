// Music streams: Ogg Vorbis data in memory decoded through vorbisfile with
// our own memory callbacks, one looping streaming buffer that the sound
// thread keeps filled behind the play position, and the thread itself.
// The sound thread never ends the process: it asserts nothing and prints
// nothing, and every value it works with was checked on the main thread.
#include "base/sys/music_stream.hpp"

#include "base/core/debug.hpp"
#include "base/sys/sound_engine.hpp"
#include "platform/audio.hpp"
#include "platform/thread.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace audio = platform::audio;

namespace {

struct sStreamChannel {
  int inUse;
  int decoderOpen;
  uint8_t playing;  // data remains
  int loop;
  int stereo;  // else mono, played on both sides
  const uint8_t* source;
  int sourceSize;
  int readPosition;
  int volume;  // 0 to 65536
  int rate;
  OggVorbis_File file;
  int bitstream;
};

sStreamChannel gChannels[sSOUND_STREAM_CHANNELS];
uint8_t gDecode[sSTREAM_DECODE_BYTES];

constexpr int kFrameBytes = 4;
constexpr int kFillUnit = 64;  // frames
constexpr uint32_t kWaitStreaming = 62;
constexpr uint32_t kWaitIdle = 1000;

size_t ReadSource(void* dest, size_t size, size_t count, void* source)
{
  sStreamChannel* channel = static_cast<sStreamChannel*>(source);
  size_t left = size_t(channel->sourceSize - channel->readPosition);
  size_t bytes = size && count <= left / size ? size * count : left;
  if (bytes)
    std::memcpy(dest, channel->source + channel->readPosition, bytes);
  channel->readPosition += int(bytes);
  return bytes;
}

// A position outside the data fails the seek and keeps the old one, so
// damaged data fails its stream instead of ending the program.
int SeekSource(void* source, ogg_int64_t offset, int origin)
{
  sStreamChannel* channel = static_cast<sStreamChannel*>(source);
  ogg_int64_t base = origin == SEEK_CUR ? channel->readPosition : origin == SEEK_END ? channel->sourceSize : 0;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
    return -1;
  ogg_int64_t position = base + offset;
  if (position < 0 || position > channel->sourceSize)
    return -1;
  channel->readPosition = int(position);
  return 0;
}

int CloseSource(void*)
{
  return 0;
}

long TellSource(void* source)
{
  return static_cast<sStreamChannel*>(source)->readPosition;
}

const ov_callbacks kSourceCallbacks = {ReadSource, SeekSource, CloseSource, TellSource};

bool AnyChannelClaimed()
{
  for (const sStreamChannel& channel : gChannels)
    if (channel.inUse)
      return true;
  return false;
}

}  // namespace

void FillStreamFrames(int16_t* out, int frames)
{
  sStreamChannel& channel = gChannels[0];
  const int bytesPerFrame = channel.stereo ? 4 : 2;
  int wanted = frames * bytesPerFrame;
  int written = 0;  // output samples
  // A loop that yields nothing right after its seek to the start ends the
  // stream, so an undecodable stream cannot spin the thread; a stream
  // without samples is not rewound at all (vorbisfile cannot lap onto it).
  bool rewound = false;
  while (channel.inUse && channel.decoderOpen && channel.playing && wanted > 0) {
    long got = ov_read(&channel.file, reinterpret_cast<char*>(gDecode), std::min(wanted, sSTREAM_DECODE_BYTES), 0, 2, 1,
                       &channel.bitstream);
    if (got == 0) {
      if (channel.loop && !rewound && ov_pcm_total(&channel.file, -1) > 0 && ov_pcm_seek_lap(&channel.file, 0) == 0) {
        rewound = true;
        continue;
      }
      channel.playing = 0;
      break;
    }
    if (got < 0) {
      channel.playing = 0;
      break;
    }
    rewound = false;
    int samples = int(got) / 2;
    wanted -= samples * 2;
    const int16_t* decoded = reinterpret_cast<const int16_t*>(gDecode);
    if (channel.stereo) {
      std::memcpy(out + written, decoded, size_t(samples) * 2);
      written += samples;
    } else {
      for (int i = 0; i < samples; i++) {
        out[written++] = decoded[i];
        out[written++] = decoded[i];
      }
    }
  }
  std::fill(out + written, out + frames * 2, int16_t(0));
  const int scale = channel.volume / 16;
  for (int i = 0; i < frames * 2; i++)
    out[i] = int16_t(scale * out[i] / 4096);
}

void ResetStreamChannels()
{
  for (sStreamChannel& channel : gChannels) {
    if (channel.decoderOpen)
      ov_clear(&channel.file);
    channel = sStreamChannel{};
  }
}

int sSoundEngine::OpenStreamChannel(int channel, bool stereo, bool loop, int rate)
{
  sVERIFY(channel >= 0 && channel < sSOUND_STREAM_CHANNELS);
  sStreamChannel& c = gChannels[channel];
  sVERIFY(!c.inUse);
  LockStreams();
  c.inUse = 1;
  c.playing = 0;
  c.decoderOpen = 0;
  c.source = nullptr;
  c.sourceSize = 0;
  c.readPosition = 0;
  c.stereo = stereo;
  c.loop = loop;
  c.volume = sSTREAM_VOLUME_FULL;
  c.rate = rate;
  UnlockStreams();
  SetFillRoutine(FillStreamFrames, rate);
  return 1;
}

bool sSoundEngine::OpenStream(int channel, const void* data, int size)
{
  CloseStream(channel);
  sStreamChannel& c = gChannels[channel];
  sVERIFY(c.inUse);
  LockStreams();
  c.source = static_cast<const uint8_t*>(data);
  c.sourceSize = data ? std::max(size, 0) : 0;
  c.readPosition = 0;
  c.bitstream = 0;
  if (ov_open_callbacks(&c, &c.file, nullptr, 0, kSourceCallbacks) == 0) {
    c.decoderOpen = 1;
    c.playing = 1;
  }
  bool playing = c.playing;
  UnlockStreams();
  return playing;
}

void sSoundEngine::CloseStream(int channel)
{
  sVERIFY(channel >= 0 && channel < sSOUND_STREAM_CHANNELS);
  sStreamChannel& c = gChannels[channel];
  sVERIFY(!c.decoderOpen || c.inUse);
  LockStreams();
  if (c.decoderOpen)
    ov_clear(&c.file);
  c.source = nullptr;
  c.sourceSize = 0;
  c.readPosition = 0;
  c.playing = 0;
  c.decoderOpen = 0;
  UnlockStreams();
}

bool sSoundEngine::IsStreamPlaying(int channel)
{
  sVERIFY(channel >= 0 && channel < sSOUND_STREAM_CHANNELS);
  LockStreams();
  bool playing = gChannels[channel].playing;
  UnlockStreams();
  return playing;
}

void sSoundEngine::SetStreamVolume(int channel, int volume)
{
  sVERIFY(channel >= 0 && channel < sSOUND_STREAM_CHANNELS);
  sVERIFY(gChannels[channel].inUse);
  sVERIFY(volume >= 0 && volume <= sSTREAM_VOLUME_FULL);
  LockStreams();
  gChannels[channel].volume = volume;
  UnlockStreams();
}

void sSoundEngine::CloseStreamChannel(int channel)
{
  sVERIFY(channel >= 0 && channel < sSOUND_STREAM_CHANNELS);
  sStreamChannel& c = gChannels[channel];
  if (c.inUse) {
    CloseStream(channel);
    LockStreams();
    c.inUse = 0;
    c.loop = 0;
    UnlockStreams();
  }
  if (!AnyChannelClaimed()) {
    LockStreams();
    SetFillRoutine(nullptr, streamRate_);
    UnlockStreams();
  }
}

void sSoundEngine::LockStreams()
{
  platform::EnterLock(lock_);
}

void sSoundEngine::UnlockStreams()
{
  platform::LeaveLock(lock_);
}

void sSoundEngine::Wake()
{
  platform::SignalEvent(wake_);
}

void sSoundEngine::SetFillRoutine(FillRoutine fill, int rate)
{
  sVERIFY(rate != 0);
  LockStreams();
  fill_ = fill;
  if (fill)
    CreateStreamBuffer(rate);
  else
    ReleaseStreamBuffer();
  UnlockStreams();
}

void sSoundEngine::CreateStreamBuffer(int rate)
{
  if (rate != streamRate_ && streamBuffer_)
    ReleaseStreamBuffer();
  streamRate_ = rate;
  if (!device_ || streamBuffer_ || !fill_)
    return;
  // A quarter of a second, rounded up to whole 256 frames (44100 Hz gives
  // 11264 frames).
  int frames = (rate / 4 + 255) / 256 * 256;
  streamBuffer_ = audio::CreateBuffer(2, rate, frames * kFrameBytes, true);
  if (!streamBuffer_)
    return;
  bufferFrames_ = frames;
  waitTime_ = kWaitStreaming;
  writeCursor_ = 0;
  streaming_ = false;
  void* part1;
  void* part2;
  int bytes1, bytes2;
  if (audio::LockBuffer(streamBuffer_, 0, frames * kFrameBytes, &part1, &bytes1, &part2, &bytes2)) {
    fill_(static_cast<int16_t*>(part1), bytes1 / kFrameBytes);
    fill_(static_cast<int16_t*>(part2), bytes2 / kFrameBytes);
    audio::UnlockBuffer(streamBuffer_);
  }
  audio::Play(streamBuffer_, true);
  streaming_ = true;
  Wake();
}

void sSoundEngine::ReleaseStreamBuffer()
{
  LockStreams();
  if (streamBuffer_) {
    audio::Stop(streamBuffer_);
    audio::ReleaseBuffer(streamBuffer_);
    streamBuffer_ = nullptr;
  }
  waitTime_ = kWaitIdle;
  streaming_ = false;
  UnlockStreams();
}

void sSoundEngine::ServiceStream()
{
  LockStreams();
  if (streaming_ && streamBuffer_ && fill_) {
    int played = audio::GetPlayPosition(streamBuffer_) / kFrameBytes;
    int cursor = writeCursor_;
    if (played < cursor)
      played += bufferFrames_;
    if (played - cursor >= kFillUnit) {
      int frames = (played - cursor) / kFillUnit * kFillUnit;
      void* part1;
      void* part2;
      int bytes1, bytes2;
      if (audio::LockBuffer(streamBuffer_, cursor * kFrameBytes, frames * kFrameBytes, &part1, &bytes1, &part2, &bytes2)) {
        fill_(static_cast<int16_t*>(part1), bytes1 / kFrameBytes);
        fill_(static_cast<int16_t*>(part2), bytes2 / kFrameBytes);
        writeCursor_ = (cursor + frames) % bufferFrames_;
        audio::UnlockBuffer(streamBuffer_);
      }
    }
  }
  UnlockStreams();
}

void sSoundEngine::SoundThreadEntry(void* engine)
{
  static_cast<sSoundEngine*>(engine)->SoundThreadMain();
}

// Wakes once per presented frame, and at the latest after the wait time
// (62 ms while a stream plays, else 1000 ms).
void sSoundEngine::SoundThreadMain()
{
  while (threadState_ == 1) {
    platform::WaitEvent(wake_, waitTime_);
    ServiceStream();
  }
  threadState_ = 0;
}

void sSoundEngine::StopSoundThread()
{
  if (threadState_ == 0)
    return;
  threadState_ = 2;
  sDPrintF("Kill soundThread...\n");
  // Wakes the thread and gives it up to 100 ms a round to see the request.
  while (threadState_ != 0) {
    Wake();
    platform::WaitThread(thread_, 100);
  }
  sDPrintF("SoundThread killed!\n");
  platform::JoinThread(thread_);
  thread_ = nullptr;
}
