// The menu's music over stays in the menu with different music folders:
// the start track after the application's start by the number of tracks,
// random tracks later, tracks without "_m_" never listed, a track that
// cannot be decoded passed over, and an empty folder on a later entry.
#include "base/sys/sound_engine.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/tone_generator.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t>& ShortTrack()
{
  static const std::vector<uint8_t> track = EncodeOggVorbis(MakeTone(4410, 2, 44100, 440, 8000), 2, 44100, 0.1f, 7);
  return track;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// "sound/music/" of the install folder with `tracks` menu tracks, a race
// track and, with `broken`, an undecodable menu track sorted first.
void MakeMusic(int tracks, bool broken)
{
  fs::remove_all("sound/music");
  fs::create_directories("sound/music");
  for (int i = 0; i < tracks; i++) {
    char name[64];
    std::snprintf(name, sizeof name, "sound/music/track_m_%02d.OGG", i + 1);
    WriteFile(name, ShortTrack());
  }
  WriteFile("sound/music/race_r_01.ogg", ShortTrack());
  if (broken)
    WriteFile("sound/music/track_m_00.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
}

// Leaves the menu, changes the folder and enters the menu again.
void EnterWith(MenuHarness& harness, int tracks, bool startSong, bool broken = false)
{
  sGameApp->RequestFlowState(FS_IDLE);
  harness.Frame();
  MakeMusic(tracks, broken);
  sGameApp->startSong = startSong;
  sGameApp->RequestFlowState(FS_MENU);
  harness.Frame();
}

struct StartCase {
  int tracks;
  int listed;
  int startTrack;  // -1 none
};
const StartCase kStarts[] = {{0, 0, -1}, {1, 1, 0}, {4, 4, 3}, {20, 16, 3}};

TEST(MenuMusic, StartTrackFollowsTheNumberOfTracks)
{
  MenuHarness harness("menu_music");
  for (const StartCase& c : kStarts) {
    SCOPED_TRACE(c.tracks);
    EnterWith(harness, c.tracks, true);
    MenuGui& gui = harness.gui();
    EXPECT_EQ(gui.TrackCount(), c.listed);
    EXPECT_EQ(gui.CurrentTrack(), c.startTrack);
    EXPECT_EQ(sSound->IsStreamPlaying(0), c.tracks > 0);
    EXPECT_EQ(bool(sGameApp->startSong), c.tracks == 0) << "only a track that starts uses the start song";
    for (int i = 0; i < gui.TrackCount(); i++)
      EXPECT_NE(std::string(gui.TrackPath(i)).find("_m_"), std::string::npos);
  }
}

TEST(MenuMusic, LaterEntriesDrawAndAnEmptyFolderIsNoFault)
{
  MenuHarness harness("menu_music_later");
  EnterWith(harness, 4, false);
  EXPECT_GE(harness.gui().CurrentTrack(), 0);
  EXPECT_LT(harness.gui().CurrentTrack(), 4);
  EXPECT_TRUE(sSound->IsStreamPlaying(0));
  // A track ends: the next tick draws one and starts it.
  sSound->CloseStream(0);
  harness.Frame();
  EXPECT_TRUE(sSound->IsStreamPlaying(0));
  EnterWith(harness, 0, false);
  EXPECT_EQ(harness.gui().TrackCount(), 0);
  EXPECT_EQ(harness.gui().CurrentTrack(), -1);
  harness.Frame(5);
  EXPECT_FALSE(sSound->IsStreamPlaying(0));
}

TEST(MenuMusic, UndecodableTrackIsPassedOver)
{
  MenuHarness harness("menu_music_broken");
  // The broken track sorts first and is the start track of one to three.
  EnterWith(harness, 2, true, true);
  EXPECT_EQ(harness.gui().TrackCount(), 3);
  EXPECT_EQ(harness.gui().CurrentTrack(), 1);
  EXPECT_TRUE(sSound->IsStreamPlaying(0));
}

}  // namespace
