// The sound wrapper: volume steps, the levels it hands to its owner and the
// volume block it writes back, and the music list.
#include "main/app/sound_wrapper.hpp"

#include "base/core/files.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "main/app/game_options.hpp"
#include "tests/base/sys/sound_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/sound_content.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Drives sSoundWrapper on the engine of SoundTest and checks what it leaves behind: the levels it
// fills, the volume block it rewrites and the debug text. SetUp prepares engine, sound archive,
// stream channel and volume block, so a test can construct its wrapper at once. Wrapper and test
// share levels and settings through pointers: a test edits settings, calls ReadVolumes, steps a
// volume and compares both blocks. The first constructor argument picks the menu's entries (true)
// or the race's (false).
class SoundWrapper : public SoundTest {
protected:
  void SetUp() override
  {
    SoundTest::SetUp();
    // Tests of this program run at once: each has its own folder.
    std::string folder = TestTempDir(std::string("sound_wrapper_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<uint8_t> bank = MakeGameSoundBank();
    sPackWriter pack;
    pack.Add("sound/demo_gamesound_pch.snd", bank.data(), bank.size());
    std::string archive = folder + "/sound.pak";
    ASSERT_TRUE(pack.Save(archive.c_str()));
    OpenPackFile(archive.c_str());
    // The race's commentary holds stream channel 0 while a race runs.
    engine->OpenStreamChannel(0, false, false, 44100);
    // In order: menu effects 0.5, menu music 0.85, race effects 1.0, race commentary 0.8, race
    // music 0.9. The flags line up with them: on[3] is commentary, on[4] race music. All five
    // volumes differ, so a mixed-up entry shows.
    settings = VolumeBlock{0.5f, 0.85f, 1.0f, 0.8f, 0.9f, {1, 1, 1, 1, 1, 1}};
  }
  void TearDown() override
  {
    ClosePackFiles();
    engine->CloseStreamChannel(0);
    SoundTest::TearDown();
  }
  VolumeBlock settings;
  sSoundLevels levels = {};
};

TEST(SoundWrapperRules, AttenuationFollowsTheExponential)
{
  struct Case {
    float volume;
    int hundredths;
  };
  // The curve is steepest near silence: from 1.0 to 0.5 the value falls by 764, from 0.1 to 0.0 by
  // 2936. Full volume still gives -90, not 0.
  const Case cases[] = {{1.0f, -90}, {0.5f, -854}, {0.0f, -8103}, {0.1f, -5167}};
  for (const Case& c : cases)
    EXPECT_EQ(sSoundWrapper::Attenuation(c.volume), c.hundredths) << c.volume;
}

TEST_F(SoundWrapper, TheRaceReadsAndWritesItsRaceEntries)
{
  sSoundWrapper wrapper(false, &levels, &settings);
  EXPECT_NE(app.debug.find("random song [-1] loaded...\n"), std::string::npos);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Music), 0.9f);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Effects), 1.0f);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Commentary), 0.8f);

  // Muting and level are separate: commentaryVolume below is still int(0.8 * 65536) = 52428 while
  // commentaryMuted turns 1. ReadVolumes must follow, since the block was changed from outside.
  settings.on[3] = 0;  // commentary off
  wrapper.ReadVolumes();
  wrapper.VolumeDown(sSoundWrapper::Effects);
  EXPECT_FLOAT_EQ(settings.raceEffects, 0.9f);
  EXPECT_FLOAT_EQ(settings.menuEffects, 0.5f) << "the menu's entries stay";
  EXPECT_EQ(levels.effectsAttenuation, sSoundWrapper::Attenuation(0.9f));
  EXPECT_EQ(levels.musicAttenuation, sSoundWrapper::Attenuation(0.9f));
  EXPECT_EQ(levels.commentaryVolume, int(0.8f * 65536.0f));
  EXPECT_EQ(levels.effectsMuted, 0);
  EXPECT_EQ(levels.commentaryMuted, 1);
  EXPECT_EQ(levels.musicMuted, 0);
  EXPECT_EQ(engine->CountPlaying(12), 1) << "the step is heard";

  // The master volume is -90 from now on.
  int handle = engine->PlaySample(1, 0, -100, 0);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -190);
  wrapper.PrintVolumes();
  EXPECT_NE(app.debug.find("GAME VOLUMES: music("), std::string::npos);
}

TEST_F(SoundWrapper, StepsAreTenthsAndTheFlagFollowsThem)
{
  sSoundWrapper wrapper(false, &levels, &settings);
  struct Case {
    float start;
    int steps;  // negative: down
    float volume;
    bool on;
  };
  // A step clamps at 0.0 and 1.0 but does not round to whole tenths: 0.05 goes down to 0.0, while
  // 0.85 goes up to 0.95. From 0.5 the music is still on after four steps down and off after the
  // fifth.
  const Case cases[] = {
      {0.05f, -1, 0.0f, false}, {0.0f, 1, 0.1f, true}, {0.5f, -4, 0.1f, true}, {0.5f, -5, 0.0f, false},
      {0.95f, 1, 1.0f, true},   {1.0f, 3, 1.0f, true}, {0.85f, 1, 0.95f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.steps);
    // The flag on[4] is not reset here, so a case inherits it from the one before: 0.95 starts
    // switched off, after 0.5 by -5, and its step up must switch the music on again.
    settings.raceMusic = c.start;
    wrapper.ReadVolumes();
    for (int i = 0; i < std::abs(c.steps); i++) {
      if (c.steps < 0)
        wrapper.VolumeDown(sSoundWrapper::Music);
      else
        wrapper.VolumeUp(sSoundWrapper::Music);
    }
    EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Music), c.volume);
    EXPECT_EQ(wrapper.IsOn(sSoundWrapper::Music), c.on);
    EXPECT_EQ(settings.on[4] != 0, c.on);
  }
  EXPECT_FATAL(wrapper.VolumeUp(3), "Assertion");
}

TEST_F(SoundWrapper, TheMenuModeHasTwoChannels)
{
  sSoundWrapper wrapper(true, &levels, &settings);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Music), 0.85f);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Effects), 0.5f);
  EXPECT_FLOAT_EQ(wrapper.GetVolume(sSoundWrapper::Commentary), 0.0f);
  wrapper.VolumeUp(sSoundWrapper::Music);
  EXPECT_FLOAT_EQ(settings.menuMusic, 0.95f);
  EXPECT_FLOAT_EQ(settings.raceMusic, 0.9f);
  EXPECT_EQ(levels.musicVolume, int(0.95f * 65536.0f));
  EXPECT_EQ(levels.effectsAttenuation, -854);
  settings.menuMusic = 1.0f;
  wrapper.ReadVolumes();
  wrapper.ApplyVolumes();
  EXPECT_EQ(levels.musicVolume, 0xFFFF) << "a stream volume stops below 65536";
  wrapper.PrintVolumes();
  EXPECT_NE(app.debug.find("MENU VOLUMES: music("), std::string::npos);
}

TEST_F(SoundWrapper, TheMusicListKeepsSixteenOggFilesByName)
{
  std::string folder = TestTempDir("sound_wrapper_music");
  std::filesystem::create_directories(folder + "/sound/music/folder.ogg");
  auto touch = [&](const std::string& name, const std::string& text) { std::ofstream(folder + "/sound/music/" + name) << text; };
  // Made from 17 down to 1, so creation order cannot pass for name order. With LOUD.OGG there are
  // 18 candidates; by name the first sixteen are LOUD.OGG and track01 to track15.
  for (int i = 17; i >= 1; i--)
    touch("track" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ogg", "ogg data");
  touch("notes.txt", "");
  touch("LOUD.OGG", "loud");
  // Like the directory folder.ogg, this name would sort between LOUD.OGG and track01, so keeping
  // either would move track01 away from index 1.
  touch(std::string(240, 'a') + ".ogg", "a name too long for a path");
  char saved[1024];
  ASSERT_TRUE(GetDir(saved, sizeof saved));
  // The track paths are relative, so the working directory must be the test folder for the scan
  // and for loading.
  ASSERT_TRUE(SetDir(folder.c_str()));

  {
    sSoundWrapper wrapper(false, &levels, &settings);
    wrapper.ScanMusic();
    ASSERT_EQ(wrapper.TrackCount(), 16);
    EXPECT_STREQ(wrapper.TrackPath(0), "sound/music/LOUD.OGG");
    EXPECT_STREQ(wrapper.TrackPath(1), "sound/music/track01.ogg");
    EXPECT_STREQ(wrapper.TrackPath(15), "sound/music/track15.ogg");

    wrapper.LoadTrack(1, wrapper.TrackPath(1));
    ASSERT_NE(wrapper.TrackData(), nullptr);
    EXPECT_EQ(wrapper.TrackSize(), 8);
    wrapper.LoadTrack(2, "sound/music/gone.ogg");
    EXPECT_EQ(wrapper.TrackData(), nullptr) << "a missing track plays no music";
    EXPECT_NE(app.debug.find("gone.ogg"), std::string::npos);
    EXPECT_FATAL(wrapper.LoadTrack(16, wrapper.TrackPath(1)), "Assertion");
  }
  ASSERT_TRUE(SetDir(saved));
}

TEST_F(SoundWrapper, DeletingReleasesTheStreamChannel)
{
  // Made with sNEW so that the test picks the moment of destruction and can still ask the engine
  // afterwards.
  auto* wrapper = sNEW(sSoundWrapper, false, &levels, &settings);
  EXPECT_FALSE(wrapper->Update());
  wrapper->StopMusic();
  sDelete(wrapper);
  EXPECT_NE(app.debug.find("... deleting sSoundWrapper\n"), std::string::npos);
  EXPECT_EQ(engine->OpenStreamChannel(0, true, false, 44100), 1) << "channel 0 is free again";
}

}  // namespace
