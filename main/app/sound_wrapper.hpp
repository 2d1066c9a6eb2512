#pragma once
// sSoundWrapper: the volume front end of the race (and, unused, of the
// menu). Three channels, music, effects and commentary, from 0 to 1 with
// on flags, stepped by 0.1, written back into the volume block they came
// from and handed to the sound engine as attenuations.

#include "main/app/music_list.hpp"
#include <cstdint>

struct VolumeBlock;

// What the wrapper hands to its owner, the race (or the menu).
struct sSoundLevels {
  int effectsAttenuation;  // hundredths of a decibel
  int musicAttenuation;    // race
  int commentaryVolume;    // race: the commentary volume x 65536
  int musicVolume;         // menu: the music stream's volume, 0 to 0xFFFF
  // The channels switched off: effects, commentary (race only), music.
  uint8_t effectsMuted, commentaryMuted, musicMuted;
};

class sSoundWrapper {
public:
  enum Channel { Music = 0, Effects = 1, Commentary = 2 };
  static constexpr int kMaxTracks = 16;
  static constexpr int kPathSize = kMusicTrackPathSize;

  // Race mode (menu false) reads the race entries of `settings`, menu mode
  // the menu entries; `owner` receives the levels. Loads the race's sound
  // bank.
  sSoundWrapper(bool menu, sSoundLevels* owner, VolumeBlock* settings);
  ~sSoundWrapper();
  sSoundWrapper(const sSoundWrapper&) = delete;
  sSoundWrapper& operator=(const sSoundWrapper&) = delete;

  void ReadVolumes();
  // Volume += step within 0..1; the channel is on from 0.1; plays the
  // bank's sample 12 at the new volume as feedback.
  void StepVolume(int channel, float step);
  void VolumeDown(int channel);
  void VolumeUp(int channel);
  void ApplyVolumes();
  void PrintVolumes();
  // Closes music stream 0.
  void StopMusic();
  // Lists the "ogg" files of "sound/music/", at most 16, by name.
  void ScanMusic();
  // Loads a listed track into memory; a file that cannot be read leaves no
  // track, and no music plays.
  void LoadTrack(int index, const char* path);
  // The per-frame hook: nothing to do.
  bool Update();

  // A volume (0 to 1) as an attenuation in hundredths of a decibel:
  // -round(e^(9 (1 - v / 2))), -90 at 1 and -8103 at 0.
  static int Attenuation(float volume);

  float GetVolume(int channel) const { return volumes_[channel]; }
  bool IsOn(int channel) const { return on_[channel] != 0; }
  int TrackCount() const { return trackCount_; }
  const char* TrackPath(int index) const { return paths_[index]; }
  const void* TrackData() const { return trackData_; }
  int TrackSize() const { return trackSize_; }

private:
  void* trackData_ = nullptr;
  int trackSize_ = 0;
  char paths_[kMaxTracks][kPathSize] = {};
  int trackCount_ = 0;
  int track_ = -1;
  float volumes_[3] = {0.5f, 0.5f, 0.5f};
  uint8_t on_[3] = {1, 1, 1};
  sSoundLevels* owner_;
  VolumeBlock* settings_;
  int mode_;  // 0 race, 1 menu
};
