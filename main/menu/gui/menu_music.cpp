// The menu's sound: its sample bank, the volumes, and the random background
// music from the loose "_m_" tracks of "sound/music/" on stream 0.
#include "main/menu/gui/menu_gui.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/strings.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/game_app.hpp"
#include "main/app/sound_wrapper.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kMenuBank = "sound/menusound_pch.snd";
constexpr const char* kMenuTrackPart = "_m_";
// The one stream number that is opened, filled, asked for its state and closed here, so a new
// track replaces the old one and does not mix with it.
constexpr int kStream = 0;
// The first menu after the start plays this track when there are enough.
constexpr int kStartTrack = 3;

}  // namespace

void MenuGui::InitSound()
{
  currentTrack_ = -1;
  trackCount_ = 0;
  FreeTrack();
  sSound->LoadBank(kMenuBank);
  sSound->OpenStreamChannel(kStream, true, false, 44100);
  streamOpen_ = true;
  // The index chosen below starts nothing yet. PlayTrack starts the music and clears startSong;
  // until then currentTrack_ holds the choice. With 2 tracks the start song is index 0, with 4 or
  // more it is index 3.
  ScanMenuMusic();
  // No track, no draw: an empty folder plays nothing.
  if (trackCount_ == 0) {
    currentTrack_ = -1;
  } else if (sGameApp->startSong) {
    currentTrack_ = trackCount_ > kStartTrack ? kStartTrack : 0;
    sDPrintF("start song [%d] loaded...\n", currentTrack_);
  } else {
    currentTrack_ = sRandom(trackCount_);
    sDPrintF("random song [%d] loaded...\n", currentTrack_);
  }
  ApplyVolumes(menu_->data.options.volume);
  sDPrintF("sound init me done\n");
}

void MenuGui::ApplyVolumes(const VolumeBlock& volume)
{
  // exp(4.5) is about 90.02, so the master volume passed is -90.
  sSound->SetMasterVolume(-int(std::lround(std::exp(4.5))));
  menu_->effectsVolume = sSoundWrapper::Attenuation(volume.menuEffects);
  // A share of 0.5 becomes 32768; 1.0 would give 65536 and is cut to 65535.
  menu_->musicVolume = std::clamp(int(volume.menuMusic * 65536.0f), 0, 0xffff);
  sSound->SetStreamVolume(kStream, menu_->musicVolume);
}

void MenuGui::ScanMenuMusic()
{
  trackCount_ = ListMusicTracks(kMenuTrackPart, trackPaths_, kMaxTracks);
  for (int i = 0; i < trackCount_; i++)
    sDPrintF("menu music file check passed for: %s\n", trackPaths_[i]);
}

void MenuGui::FreeTrack()
{
  if (trackData_)
    sFreeMem(trackData_);
  trackData_ = nullptr;
  trackSize_ = 0;
}

bool MenuGui::LoadTrack(int index)
{
  // Frees the previous buffer before anything else, so the stream opened on it must already be
  // closed; StartTrack does that before each call.
  FreeTrack();
  sVERIFY(index >= 0 && index < trackCount_);
  int size = 0;
  trackData_ = LoadSaveFile(trackPaths_[index], &size);
  if (!trackData_) {
    sDPrintF("menu music %s cannot be read\n", trackPaths_[index]);
    return false;
  }
  trackSize_ = size;
  return true;
}

// Loads and opens the track; a track that cannot be read or decoded tries
// the following ones, each once. The track tried last becomes current.
void MenuGui::StartTrack(int track)
{
  // With 4 tracks and a start at 2 the order is 2, 3, 0, 1. The name is copied after a successful
  // read, so a track that cannot be read leaves trackName as it was.
  for (int tries = 0; tries < trackCount_; tries++, track = (track + 1) % trackCount_) {
    currentTrack_ = track;
    sSound->CloseStream(kStream);
    if (!LoadTrack(track))
      continue;
    sCopyString(trackName, trackPaths_[track], sizeof trackName);
    sDPrintF("Playing Track # %d\n", track);
    if (sSound->OpenStream(kStream, trackData_, trackSize_))
      return;
  }
}

void MenuGui::PlayTrack(int index)
{
  sDPrintF("DEBUG::: playtrack %d\n", index);
  if (index < 0) {
    // A negative current track also keeps UpdateMusic from starting the next one, so the music
    // stays off.
    currentTrack_ = -1;
    if (streamOpen_)
      sSound->CloseStream(kStream);
    return;
  }
  if (!streamOpen_ || sSound->IsStreamPlaying(kStream) || trackCount_ == 0)
    return;
  int track;
  // A non-negative index merely asks for music: the track comes from the start song or from
  // chance.
  if (sGameApp->startSong) {
    sGameApp->startSong = 0;
    track = std::max(currentTrack_, 0);
    // Without this the comparison below would find the start track already current and move on to
    // its neighbour.
    currentTrack_ = -1;
  } else {
    track = sRandom(trackCount_);
  }
  // Avoids repeating the current track: with 4 tracks, drawing 3 while 3 is current gives 0. A
  // single track that is already current comes back to itself, and the call ends.
  if (track == currentTrack_) {
    track = (track + 1) % trackCount_;
    if (track == currentTrack_)
      return;
  }
  StartTrack(track);
}

void MenuGui::UpdateMusic()
{
  if (!streamOpen_ || trackCount_ == 0 || currentTrack_ < 0 || sSound->IsStreamPlaying(kStream))
    return;
  // Unlike PlayTrack, this draw may repeat the track that has just ended.
  StartTrack(sRandom(trackCount_));
}

void MenuGui::ShutdownSound()
{
  // The stream is closed before its buffer is freed below; the cleared flag makes a second call
  // skip this block.
  if (streamOpen_) {
    sSound->CloseStream(kStream);
    sSound->CloseStreamChannel(kStream);
    streamOpen_ = false;
  }
  trackCount_ = 0;
  currentTrack_ = 0;
  FreeTrack();
}
