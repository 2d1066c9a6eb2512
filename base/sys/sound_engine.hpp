#pragma once
// The sound engine: 256 sample slots played on a pool of 512 voices, sound
// banks, the host mixer volumes, CD audio, and the music streams with the
// sound thread that keeps the streaming buffer filled (music_stream.cpp).
//
// Units: volume in hundredths of a decibel (0 full, -10000 silent);
// frequency in Hz, 0 to 100000, 0 meaning the sample's own rate; pan from
// -0x10000 (left) to 0x10000 (right). Stream volume 0 to 65536 (full).
//
// Every call but the sound thread's comes from the main thread. Without a
// sound device every sample call does nothing and returns 0 or false.

#include <atomic>
#include <cstdint>

namespace platform {
struct Thread;
struct Event;
struct Lock;
namespace audio {
struct Buffer;
}
}  // namespace platform

struct sSoundVoice;

constexpr int sSOUND_SLOTS = 256;
constexpr int sSOUND_VOICES = 512;
constexpr int sSOUND_STREAM_CHANNELS = 4;
constexpr int sSTREAM_VOLUME_FULL = 65536;

// What GetSampleInfo reports of a slot.
struct sSampleInfo {
  uint8_t loop;
  uint8_t stereo;
  int duration;  // ms
  int rate;      // Hz
};

// Host mixer volumes: word 0 CD/auxiliary, word 2 wave, each 0 to 0xFFFF;
// the other words are 0.
struct sMixerVolumes {
  uint32_t words[6];
};

// What the CD player knows of the disc (504 bytes).
struct sCdInfo {
  int32_t trackCount;   // at most 99
  uint8_t kinds[100];   // [0] track 1's kind (3 no tracks, 0 no disc); [i] track i: 2 audio, 1 other
  int32_t lengths[100]; // ms; [0] the whole disc, [i] track i
};
static_assert(sizeof(sCdInfo) == 504);

class sSoundEngine {
public:
  // No device, stream rate 44100, counters zero. The stream lock and the
  // wake event exist from here on, so that stream calls and the renderer's
  // wake-up are safe when sound is switched off and Start never runs.
  sSoundEngine();
  ~sSoundEngine();
  sSoundEngine(const sSoundEngine&) = delete;
  sSoundEngine& operator=(const sSoundEngine&) = delete;

  // Opens the sound device and starts the sound thread; without a device
  // the engine runs silent.
  void Start();
  // Stops the sound thread, frees every sample and closes the device.
  void Kill();
  // Frees every sample (between flow states); the same as FreeAllSamples.
  void Reset();

  // Samples. Flags: bits 0-7 voice count, 0x100 loop, 0x200 stereo.
  // Frees all samples and loads the bank into slots 0 to n-1; a missing or
  // damaged bank is an assertion failure.
  void LoadBank(const char* name);
  // The same from a bank held in memory; false for a damaged bank, which
  // leaves every slot free.
  bool LoadBankData(const void* data, int size);
  bool CreateSample(int slot, const void* data, int length, int flags, int rate, int volume);
  void FreeAllSamples();
  // The play handle (bit 31 set), or 0 for a bad slot or one without voices.
  int PlaySample(int slot, int frequency, int volume, int pan);
  void StopSample(int slot);
  // Stops every voice of every slot.
  void StopAll();
  int CountPlaying(int slot);
  // Change every playing voice of the slot; the number changed.
  int SetSampleVolume(int slot, int volume);
  int SetSampleFrequency(int slot, int frequency);
  int SetSampleParams(int slot, int frequency, int volume, int pan);
  void GetSampleInfo(int slot, sSampleInfo* info);
  // Added to every voice volume from the next start or change on.
  void SetMasterVolume(int volume);

  // Voices by play handle.
  void StopVoice(int handle);
  bool IsVoicePlaying(int handle);
  void SetVoiceVolume(int handle, int volume);
  void SetVoiceParams(int handle, int frequency, int volume, int pan);
  // The voice's volume as the device plays it; -10000 for an unknown handle.
  int GetVoiceVolume(int handle);

  // Host mixer volumes. There is no host mixer here: nothing is found, the
  // record reads as zeros and setting it does nothing.
  void OpenMixer();
  void GetMixerVolumes(sMixerVolumes* volumes);
  void SetMixerVolumes(const sMixerVolumes* volumes);

  // CD audio. This machine has no CD drive: the device never opens, and the
  // player reports no disc.
  void CdOpen();
  void CdPlayTrack(int track);
  // True while playing, and whenever no device is open.
  bool CdIsPlaying();
  void CdStop();
  void CdClose();
  void CdGetInfo(sCdInfo* info);

  // Music streams (Ogg Vorbis data kept by the caller until it closes the
  // stream). Only channel 0 is heard.
  // Claims a channel; it must be free. Creates the streaming buffer.
  int OpenStreamChannel(int channel, bool stereo, bool loop, int rate);
  // Opens Ogg Vorbis data on a claimed channel; true when it plays.
  bool OpenStream(int channel, const void* data, int size);
  void CloseStream(int channel);
  bool IsStreamPlaying(int channel);
  void SetStreamVolume(int channel, int volume);
  // Releases a channel; the last one removes the streaming buffer.
  void CloseStreamChannel(int channel);
  // The stream lock, shared with the sound thread (re-entrant).
  void LockStreams();
  void UnlockStreams();
  // Wakes the sound thread (the renderer, after every present).
  void Wake();
  // One pass of the sound thread: refills what the streaming buffer has
  // played since the last pass, in whole 64-frame units.
  void ServiceStream();

private:
  using FillRoutine = void (*)(int16_t* out, int frames);

  sSoundVoice* FindVoice(int handle);
  void StartVoice(sSoundVoice* voice, int frequency, int volume, int pan);
  void ApplyParams(sSoundVoice* voice, int frequency, int volume, int pan);
  void ApplyVolume(sSoundVoice* voice, int volume);
  // Refreshes the slot's voices and calls `change` on each one that plays;
  // the number of playing voices (0 without a device or for a bad slot).
  template <class Change>
  int ForPlayingVoices(int slot, Change change);

  void StopSoundThread();
  void SoundThreadMain();
  static void SoundThreadEntry(void* engine);
  void SetFillRoutine(FillRoutine fill, int rate);
  void CreateStreamBuffer(int rate);
  void ReleaseStreamBuffer();

  bool device_ = false;
  sCdInfo cdInfo_ = {};  // no disc
  uint32_t startCounter_ = 0;
  int masterVolume_ = 0;
  uint32_t handleCounter_ = 0x80000000u;

  // Streaming (shared with the sound thread under the stream lock).
  FillRoutine fill_ = nullptr;
  int streamRate_ = 44100;
  platform::Thread* thread_ = nullptr;
  int bufferFrames_ = 0;
  int writeCursor_ = 0;
  std::atomic<uint32_t> waitTime_{1000};
  std::atomic<uint8_t> threadState_{0};  // 0 ended, 1 running, 2 stop requested
  bool streaming_ = false;
  platform::audio::Buffer* streamBuffer_ = nullptr;
  platform::Event* wake_ = nullptr;
  platform::Lock* lock_ = nullptr;
};

extern sSoundEngine* sSound;
