/*
 * Moves three channel volumes and their on flags between a settings block, a working copy and the
 * sound engine. The constructor fills the copy through ReadVolumes, the volume steps change it,
 * and ApplyVolumes carries it to the owner's levels, back into the block and to stream 0. mode_
 * picks the entries at both ends, so ReadVolumes and ApplyVolumes must stay in step. The track's
 * bytes are separate state: LoadTrack holds one block at a time and the destructor frees the last.
 */
#include "main/app/sound_wrapper.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/game_options.hpp"
#include "main/app/music_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFeedbackSample = 12;

// The on flags of the volume block, by channel.
enum : int { kMenuEffectsOn, kMenuMusicOn, kRaceEffectsOn, kRaceCommentaryOn, kRaceMusicOn };

// Full volume needs the clamp: 1.0 x 65536 is 65536, one more than the 16-bit limit, and becomes
// 65535. 0.5 gives 32768.
int StreamVolume(float volume)
{
  return std::clamp(sFloorToInt(volume * 65536.0f), 0, 0xFFFF);
}

}  // namespace

// The curve is exponential, so equal steps of volume are unequal steps here: 0.5 gives e^6.75, or
// -854, far nearer to the -90 of full volume than to the bottom.
int sSoundWrapper::Attenuation(float volume)
{
  return -sRoundToInt(std::exp(9.0f * (1.0f - volume * 0.5f)));
}

sSoundWrapper::sSoundWrapper(bool menu, sSoundLevels* owner, VolumeBlock* settings)
    : owner_(owner), settings_(settings), mode_(menu ? 1 : 0)
{
  sSound->LoadBank("sound/demo_gamesound_pch.snd");
  // Only fills the working copy. The owner's levels stay as they are until ApplyVolumes is called.
  ReadVolumes();
  sDPrintF("random song [%d] loaded...\n", track_);
}

sSoundWrapper::~sSoundWrapper()
{
  sDPrintF("... deleting sSoundWrapper\n");
  // The streams are closed before the track's bytes go, so the buffer outlives whatever might
  // still play from it.
  sSound->CloseStream(0);
  sSound->CloseStreamChannel(0);
  if (trackData_)
    sFreeMem(trackData_);
}

void sSoundWrapper::ReadVolumes()
{
  const VolumeBlock& v = *settings_;
  if (mode_ == 0) {
    volumes_[Music] = v.raceMusic;
    volumes_[Effects] = v.raceEffects;
    volumes_[Commentary] = v.raceCommentary;
    on_[Music] = v.on[kRaceMusicOn];
    on_[Effects] = v.on[kRaceEffectsOn];
    on_[Commentary] = v.on[kRaceCommentaryOn];
  } else {
    volumes_[Music] = v.menuMusic;
    volumes_[Effects] = v.menuEffects;
    // The menu has no commentary entries: the volume is zeroed, the flag keeps its last value, and
    // ApplyVolumes writes neither back in this mode.
    volumes_[Commentary] = 0.0f;
    on_[Music] = v.on[kMenuMusicOn];
    on_[Effects] = v.on[kMenuEffectsOn];
  }
}

// The sum is kept to thousandths, so that steps of 0.1 land on their
// tenths: four steps down from 0.5 give 0.1, which is still on, and not
// 0.0999999 in float, which would be off.
void sSoundWrapper::StepVolume(int channel, float step)
{
  float volume = std::round((volumes_[channel] + step) * 1000.0f) / 1000.0f;
  volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
  // The flag follows the new volume alone, so a step also overrides a flag read from the settings:
  // a channel stored as off at 0.5 comes on with a step either way.
  on_[channel] = volumes_[channel] >= 0.1f;
  sSound->PlaySample(kFeedbackSample, 0, Attenuation(volumes_[channel]), 0);
}

void sSoundWrapper::VolumeDown(int channel)
{
  sVERIFY(channel >= 0 && channel <= 2);
  StepVolume(channel, -0.1f);
  ApplyVolumes();
}

void sSoundWrapper::VolumeUp(int channel)
{
  sVERIFY(channel >= 0 && channel <= 2);
  StepVolume(channel, 0.1f);
  ApplyVolumes();
}

void sSoundWrapper::ApplyVolumes()
{
  // e^4.5 rounds to 90, so the master level is a constant -90, the same figure Attenuation gives
  // for full volume. The channel volumes do not enter into it.
  sSound->SetMasterVolume(-sRoundToInt(std::exp(4.5f)));
  VolumeBlock& v = *settings_;
  if (mode_ == 0) {
    owner_->effectsAttenuation = Attenuation(volumes_[Effects]);
    owner_->commentaryVolume = sFloorToInt(volumes_[Commentary] * 65536.0f);
    owner_->musicAttenuation = Attenuation(volumes_[Music]);
    owner_->effectsMuted = !on_[Effects];
    owner_->commentaryMuted = !on_[Commentary];
    owner_->musicMuted = !on_[Music];
    v.raceEffects = volumes_[Effects];
    v.raceCommentary = volumes_[Commentary];
    v.raceMusic = volumes_[Music];
    v.on[kRaceEffectsOn] = on_[Effects];
    v.on[kRaceCommentaryOn] = on_[Commentary];
    v.on[kRaceMusicOn] = on_[Music];
  } else {
    owner_->effectsAttenuation = Attenuation(volumes_[Effects]);
    owner_->musicVolume = StreamVolume(volumes_[Music]);
    owner_->effectsMuted = !on_[Effects];
    owner_->musicMuted = !on_[Music];
    v.menuEffects = volumes_[Effects];
    v.menuMusic = volumes_[Music];
    v.on[kMenuEffectsOn] = on_[Effects];
    v.on[kMenuMusicOn] = on_[Music];
  }
  sSound->SetStreamVolume(0, StreamVolume(volumes_[Music]));
}

void sSoundWrapper::PrintVolumes()
{
  if (mode_ == 0)
    sDPrintF("GAME VOLUMES: music(%f)  comments(%f)  fx(%f)\n", volumes_[Music], volumes_[Commentary], volumes_[Effects]);
  else
    sDPrintF("MENU VOLUMES: music(%f)  fx(%f)\n", volumes_[Music], volumes_[Effects]);
}

void sSoundWrapper::StopMusic()
{
  sSound->CloseStream(0);
}

// The listing is sorted by name first, so that the tracks keep one order on
// every file system. A name too long for a path is skipped, not cut.
void sSoundWrapper::ScanMusic()
{
  trackCount_ = ListMusicTracks(nullptr, paths_, kMaxTracks);
}

void sSoundWrapper::LoadTrack(int index, const char* path)
{
  if (trackData_)
    sFreeMem(trackData_);
  // Cleared before the load, so that a failed read leaves a null pointer and size 0 and not the
  // freed block.
  trackData_ = nullptr;
  trackSize_ = 0;
  sVERIFY(index >= 0 && index < kMaxTracks);
  int size = 0;
  trackData_ = LoadSaveFile(path, &size);
  if (!trackData_) {
    sDPrintF("sSoundWrapper: no music, %s cannot be read\n", path);
    return;
  }
  trackSize_ = size;
}

bool sSoundWrapper::Update()
{
  return false;
}
