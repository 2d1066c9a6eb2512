// Sample slots, voices, banks, the host mixer and CD audio of the sound
// engine. The streams and the sound thread are in music_stream.cpp.
#include "base/sys/sound_engine.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/sys/music_stream.hpp"
#include "base/sys/sound_bank.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/thread.hpp"

#include <algorithm>
#include <cstring>

namespace audio = platform::audio;

sSoundEngine* sSound = nullptr;

struct sSampleSlot {
  sSoundVoice* firstVoice;
  uint8_t* data;  // the slot's own copy of the PCM
  int length;     // bytes
  uint8_t inUse;
  uint8_t loop;
  uint8_t stereo;
  int voiceCount;
  int volume;  // hundredths of a decibel
  int bytesPerSecond;
  int duration;  // ms
  int rate;
};

struct sSoundVoice {
  sSoundVoice* next;        // next voice of the same sample
  audio::Buffer* buffer;    // the slot's buffer for the first voice, a duplicate for the others
  uint8_t assigned;         // belongs to a sample
  uint8_t inUse;            // started and not yet found finished
  uint8_t playing;
  uint32_t startOrder;      // the start counter at its start
  sSampleSlot* sample;
  uint32_t startTime;       // ms
  int playHandle;
};

namespace {

// The fixed tables; a new engine starts them afresh.
sSampleSlot gSlots[sSOUND_SLOTS];
sSoundVoice gVoices[sSOUND_VOICES];

constexpr int kIllegalFrequency = audio::kFrequencyMax;
constexpr int kPanRange = 0x10000;

sSoundVoice* FirstUnassignedVoice()
{
  for (sSoundVoice& voice : gVoices)
    if (!voice.assigned)
      return &voice;
  return nullptr;
}

// A voice that does not loop is finished once its sample's duration has
// passed since its start, by the clock (not by the buffer); the test runs
// before every read of its state.
void RefreshVoice(sSoundVoice* voice)
{
  if (voice->sample->loop)
    return;
  uint32_t elapsed = platform::NowMs() - voice->startTime;
  if (elapsed >= uint32_t(voice->sample->duration)) {
    voice->playing = 0;
    voice->inUse = 0;
  }
}

void StopVoiceBuffer(sSoundVoice* voice)
{
  if (voice->buffer) {
    audio::Stop(voice->buffer);
    audio::SetPosition(voice->buffer, 0);
  }
  voice->playing = 0;
}

void WarnVolume(int volume)
{
  if (volume > 0)
    sDPrintF("Sound: Illegal Volume %d\n", volume);
}

void WarnFrequency(int frequency)
{
  if (frequency < 0 || frequency > kIllegalFrequency)
    sDPrintF("Sound: Illegal Freq %d\n", frequency);
}

void WarnPan(int pan)
{
  if (pan < -kPanRange || pan > kPanRange)
    sDPrintF("Sound: Illegal Pan %d\n", pan);
}

// The pan as the device takes it, truncated toward zero (0x8000 gives 5000).
int DevicePan(int pan)
{
  return int(int64_t(pan) * 10000 / 65536);
}

}  // namespace

sSoundEngine::sSoundEngine()
{
  wake_ = platform::CreateEvent();
  lock_ = platform::CreateLock();
  sVERIFY(wake_ && lock_);
  std::memset(gSlots, 0, sizeof gSlots);
  std::memset(gVoices, 0, sizeof gVoices);
  ResetStreamChannels();
}

sSoundEngine::~sSoundEngine()
{
  if (threadState_ != 0 || device_)
    Kill();
  FreeAllSamples();
  ResetStreamChannels();
  platform::DestroyEvent(wake_);
  platform::DestroyLock(lock_);
}

void sSoundEngine::Start()
{
  if (threadState_ != 0)
    return;
  fill_ = nullptr;
  bufferFrames_ = 0;
  writeCursor_ = 0;
  waitTime_ = 1000;
  streaming_ = false;
  streamBuffer_ = nullptr;
  FreeAllSamples();
  device_ = audio::Open();
  threadState_ = 1;
  thread_ = platform::StartThread(SoundThreadEntry, this);
  if (!thread_)
    threadState_ = 0;
}

void sSoundEngine::Kill()
{
  StopSoundThread();
  FreeAllSamples();
  ReleaseStreamBuffer();
  if (device_)
    audio::Close();
  device_ = false;
  CdClose();
}

void sSoundEngine::Reset()
{
  FreeAllSamples();
}

void sSoundEngine::LoadBank(const char* name)
{
  if (!device_)
    return;
  FreeAllSamples();
  int size = 0;
  void* file = LoadPackFile(name, &size);
  sVERIFY(file);
  bool loaded = LoadBankData(file, size);
  sFreeMem(file);
  sVERIFY(loaded);
}

bool sSoundEngine::LoadBankData(const void* data, int size)
{
  if (!device_)
    return false;
  FreeAllSamples();
  static sSoundBankEntry entries[sSOUND_SLOTS];
  int count = 0;
  if (size < 0 || !ReadSoundBank(data, size_t(size), entries, sSOUND_SLOTS, &count))
    return false;
  // Entries beyond the last slot are not loaded.
  if (count > sSOUND_SLOTS)
    sDPrintF("sSoundEngine: Too many samples used!\n");
  for (int i = 0; i < std::min(count, sSOUND_SLOTS); i++) {
    const sSoundBankEntry& e = entries[i];
    // An empty entry leaves its slot free: playing it does nothing.
    if (e.length == 0)
      continue;
    CreateSample(i, e.data, int(std::min<uint32_t>(e.length, 0x7FFFFFFF)), int(e.flags), int(std::min<uint32_t>(e.rate, 0x7FFFFFFF)),
                 BankVolumeToHundredths(e.volume));
  }
  return true;
}

bool sSoundEngine::CreateSample(int slot, const void* data, int length, int flags, int rate, int volume)
{
  if (!device_)
    return false;
  if (slot < 0 || slot >= sSOUND_SLOTS) {
    sDPrintF("sSoundEngine: Too many samples used!\n");
    return false;
  }
  sSoundVoice* head = FirstUnassignedVoice();
  if (!head) {
    sDPrintF("sSoundEngine: Too many sample-buffers used!\n");
    return false;
  }
  sSampleSlot& s = gSlots[slot];
  if (s.inUse) {
    sDPrintF("<SOUND> Sample already in use! Release beforehand!\n");
    return false;
  }
  // A rate of 0 would divide by zero in the duration; the device takes at
  // most 100000 Hz.
  if (length < 0 || (length > 0 && !data) || rate <= 0 || rate > audio::kFrequencyMax) {
    sDPrintF("sSoundEngine: Illegal sample format!\n");
    return false;
  }
  uint8_t* copy = nullptr;
  if (length > 0) {
    copy = static_cast<uint8_t*>(sALLOC(size_t(length)));
    if (!copy)
      return false;
    std::memcpy(copy, data, size_t(length));
  }
  s = sSampleSlot{};
  s.data = copy;
  s.length = length;
  s.inUse = 1;
  s.loop = (flags & sSAMPLE_LOOP) ? 1 : 0;
  s.stereo = (flags & sSAMPLE_STEREO) ? 1 : 0;
  s.voiceCount = flags & sSAMPLE_VOICE_MASK;
  s.volume = volume;
  s.rate = rate;
  s.bytesPerSecond = (s.stereo + 1) * rate * 2;
  s.duration = int(int64_t(length) * 1000 / s.bytesPerSecond);

  *head = sSoundVoice{};
  head->assigned = 1;
  head->sample = &s;
  s.firstVoice = head;
  sSoundVoice* last = head;
  for (int i = 1; i < s.voiceCount; i++) {
    sSoundVoice* voice = FirstUnassignedVoice();
    if (!voice) {
      sDPrintF("sSoundEngine: Too many sample-buffers used!\n");
      break;
    }
    *voice = sSoundVoice{};
    voice->assigned = 1;
    voice->sample = &s;
    last->next = voice;
    last = voice;
  }

  // A buffer that cannot be made or filled stays empty: its voice is silent.
  int channels = s.stereo + 1;
  int bytes = length / (channels * 2) * (channels * 2);
  head->buffer = bytes > 0 ? audio::CreateBuffer(channels, rate, bytes, false) : nullptr;
  if (head->buffer) {
    void* part1;
    void* part2;
    int bytes1, bytes2;
    if (audio::LockBuffer(head->buffer, 0, bytes, &part1, &bytes1, &part2, &bytes2)) {
      std::memcpy(part1, copy, size_t(bytes1));
      audio::UnlockBuffer(head->buffer);
    } else {
      audio::ReleaseBuffer(head->buffer);
      head->buffer = nullptr;
    }
  }
  for (sSoundVoice* voice = head->next; voice; voice = voice->next)
    voice->buffer = head->buffer ? audio::DuplicateBuffer(head->buffer) : nullptr;
  return true;
}

void sSoundEngine::FreeAllSamples()
{
  for (sSoundVoice& voice : gVoices) {
    audio::ReleaseBuffer(voice.buffer);
    voice = sSoundVoice{};
  }
  for (sSampleSlot& slot : gSlots) {
    if (slot.data)
      sFreeMem(slot.data);
    slot = sSampleSlot{};
  }
  startCounter_ = 0;
  handleCounter_ = 0x80000000u;
}

int sSoundEngine::PlaySample(int slot, int frequency, int volume, int pan)
{
  if (!device_ || slot < 0 || slot >= sSOUND_SLOTS || !gSlots[slot].firstVoice)
    return 0;
  // The first free voice, else the one started earliest.
  sSoundVoice* chosen = nullptr;
  sSoundVoice* oldest = nullptr;
  for (sSoundVoice* voice = gSlots[slot].firstVoice; voice; voice = voice->next) {
    RefreshVoice(voice);
    if (!voice->inUse) {
      chosen = voice;
      break;
    }
    if (!oldest || voice->startOrder < oldest->startOrder)
      oldest = voice;
  }
  if (!chosen)
    chosen = oldest;
  handleCounter_ = (handleCounter_ + 1) | 0x80000000u;
  chosen->playHandle = int(handleCounter_);
  chosen->startOrder = startCounter_;
  startCounter_ = (startCounter_ + 1) & 0x7FFFFFFFu;
  chosen->inUse = 1;
  StartVoice(chosen, frequency, volume, pan);
  return chosen->playHandle;
}

void sSoundEngine::StartVoice(sSoundVoice* voice, int frequency, int volume, int pan)
{
  WarnVolume(volume);
  WarnFrequency(frequency);
  WarnPan(pan);
  if (!voice->buffer)
    return;
  audio::Stop(voice->buffer);
  audio::SetPosition(voice->buffer, 0);
  audio::SetFrequency(voice->buffer, frequency);
  ApplyVolume(voice, volume);
  audio::SetPan(voice->buffer, DevicePan(pan));
  audio::Play(voice->buffer, voice->sample->loop != 0);
  voice->startTime = platform::NowMs();
  voice->playing = 1;
}

// The slot volume, the master volume and the call's volume add up; only
// the sum is clamped to the device's range.
void sSoundEngine::ApplyVolume(sSoundVoice* voice, int volume)
{
  if (!voice->buffer)
    return;
  int64_t sum = int64_t(voice->sample->volume) + masterVolume_ + volume;
  audio::SetVolume(voice->buffer, int(std::clamp<int64_t>(sum, audio::kVolumeMin, audio::kVolumeMax)));
}

void sSoundEngine::ApplyParams(sSoundVoice* voice, int frequency, int volume, int pan)
{
  WarnVolume(volume);
  WarnFrequency(frequency);
  WarnPan(pan);
  if (!voice->buffer)
    return;
  audio::SetFrequency(voice->buffer, frequency);
  ApplyVolume(voice, volume);
  audio::SetPan(voice->buffer, DevicePan(pan));
}

void sSoundEngine::StopSample(int slot)
{
  if (!device_ || slot < 0 || slot >= sSOUND_SLOTS)
    return;
  // Every voice that was started is stopped, also one the clock already
  // counts as finished that still sounds at a lower frequency.
  for (sSoundVoice* voice = gSlots[slot].firstVoice; voice; voice = voice->next) {
    if (voice->inUse || voice->playing) {
      StopVoiceBuffer(voice);
      voice->inUse = 0;
    }
  }
}

void sSoundEngine::StopAll()
{
  for (int slot = 0; slot < sSOUND_SLOTS; slot++)
    StopSample(slot);
}

template <class Change>
int sSoundEngine::ForPlayingVoices(int slot, Change change)
{
  if (!device_ || slot < 0 || slot >= sSOUND_SLOTS)
    return 0;
  int count = 0;
  for (sSoundVoice* voice = gSlots[slot].firstVoice; voice; voice = voice->next) {
    RefreshVoice(voice);
    if (voice->playing) {
      change(voice);
      count++;
    }
  }
  return count;
}

int sSoundEngine::CountPlaying(int slot)
{
  return ForPlayingVoices(slot, [](sSoundVoice*) {});
}

int sSoundEngine::SetSampleVolume(int slot, int volume)
{
  return ForPlayingVoices(slot, [&](sSoundVoice* voice) {
    WarnVolume(volume);
    ApplyVolume(voice, volume);
  });
}

int sSoundEngine::SetSampleFrequency(int slot, int frequency)
{
  return ForPlayingVoices(slot, [&](sSoundVoice* voice) {
    WarnFrequency(frequency);
    if (voice->buffer)
      audio::SetFrequency(voice->buffer, frequency);
  });
}

int sSoundEngine::SetSampleParams(int slot, int frequency, int volume, int pan)
{
  return ForPlayingVoices(slot, [&](sSoundVoice* voice) { ApplyParams(voice, frequency, volume, pan); });
}

void sSoundEngine::GetSampleInfo(int slot, sSampleInfo* info)
{
  sVERIFY(slot >= 0 && slot < sSOUND_SLOTS);
  const sSampleSlot& s = gSlots[slot];
  info->loop = s.loop;
  info->stereo = s.stereo;
  info->duration = s.duration;
  info->rate = s.rate;
}

void sSoundEngine::SetMasterVolume(int volume)
{
  masterVolume_ = volume;
}

sSoundVoice* sSoundEngine::FindVoice(int handle)
{
  if (!device_ || handle == 0)
    return nullptr;
  for (sSoundVoice& voice : gVoices)
    if (voice.assigned && voice.playHandle == handle)
      return &voice;
  return nullptr;
}

void sSoundEngine::StopVoice(int handle)
{
  if (sSoundVoice* voice = FindVoice(handle))
    StopVoiceBuffer(voice);
}

bool sSoundEngine::IsVoicePlaying(int handle)
{
  sSoundVoice* voice = FindVoice(handle);
  if (!voice)
    return false;
  RefreshVoice(voice);
  return voice->playing != 0;
}

void sSoundEngine::SetVoiceVolume(int handle, int volume)
{
  sSoundVoice* voice = FindVoice(handle);
  if (!voice)
    return;
  RefreshVoice(voice);
  if (voice->playing) {
    WarnVolume(volume);
    ApplyVolume(voice, volume);
  }
}

void sSoundEngine::SetVoiceParams(int handle, int frequency, int volume, int pan)
{
  sSoundVoice* voice = FindVoice(handle);
  if (!voice)
    return;
  RefreshVoice(voice);
  if (voice->playing)
    ApplyParams(voice, frequency, volume, pan);
}

int sSoundEngine::GetVoiceVolume(int handle)
{
  sSoundVoice* voice = FindVoice(handle);
  return voice && voice->buffer ? audio::GetVolume(voice->buffer) : audio::kVolumeMin;
}

void sSoundEngine::OpenMixer() {}

void sSoundEngine::GetMixerVolumes(sMixerVolumes* volumes)
{
  *volumes = sMixerVolumes{};
}

void sSoundEngine::SetMixerVolumes(const sMixerVolumes*) {}

// There is no CD drive here: the device never opens, so there is no disc
// and no track to play or stop, and the player reads as playing, as it does
// whenever no device is open.
void sSoundEngine::CdOpen() {}

void sSoundEngine::CdPlayTrack(int)
{
  CdOpen();
}

bool sSoundEngine::CdIsPlaying()
{
  return true;
}

void sSoundEngine::CdStop() {}

void sSoundEngine::CdClose()
{
  CdStop();
}

void sSoundEngine::CdGetInfo(sCdInfo* info)
{
  CdOpen();
  *info = cdInfo_;
}
