// The sound banks, music tracks and commentary takes the content tool
// makes, read back by the engine's own readers and by vorbisfile.
#include "base/sys/sound_bank.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ogg_pcm.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/sound_bank_writer.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/tone_generator.hpp"

#include <cstring>

namespace {

// Sounds are generated in memory and handed straight to a reader: banks to ReadSoundBank, Ogg data
// to DecodeOgg. The tests then compare counts, flags, lengths and samples with what went in or
// what the game expects. No files are involved.
TEST(SoundBankWriter, WritesWhatTheReaderReads)
{
  std::vector<int16_t> stereo = MakeTone(300, 2, 22050, 440.0f, 1000);
  std::vector<uint8_t> file = WriteSoundBank({
      {3 | sSAMPLE_LOOP, 0x8000, 11025, {1, -2, 3}},
      {1 | sSAMPLE_STEREO, 0x10000, 22050, stereo},
      {0, 0, 44100, {}},
  });
  // A 16-byte header, three 16-byte entries, three samples of 2 bytes, and 300 stereo frames of 4
  // bytes make 1270; the empty third sound adds no data.
  EXPECT_EQ(file.size(), 16u + 3 * 16 + 6 + 1200);
  EXPECT_EQ(std::memcmp(file.data(), "snd1", 4), 0);
  sSoundBankEntry entries[3];
  int count = 0;
  ASSERT_TRUE(ReadSoundBank(file.data(), file.size(), entries, 3, &count));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(entries[0].flags, 3u | sSAMPLE_LOOP);
  EXPECT_EQ(entries[0].length, 6u);
  EXPECT_EQ(entries[0].volume, 0x8000u);
  EXPECT_EQ(entries[0].rate, 11025u);
  int16_t first[3];
  std::memcpy(first, entries[0].data, 6);
  // A negative sample shows that the sign survives.
  EXPECT_EQ(first[1], -2);
  EXPECT_EQ(entries[1].length, 1200u);
  EXPECT_EQ(std::memcmp(entries[1].data, stereo.data(), 1200), 0);
  EXPECT_EQ(entries[2].length, 0u);
}

TEST(SoundContent, TheGameBanksHoldTheSamplesTheGamePlays)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> bank;
    int count;
  };
  // The count also tells the banks apart below: 12 marks the menu.
  const Case cases[] = {{"race", MakeGameSoundBank(), 50}, {"menu", MakeMenuSoundBank(), 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sSoundBankEntry entries[64];
    int count = 0;
    ASSERT_TRUE(ReadSoundBank(c.bank.data(), c.bank.size(), entries, 64, &count));
    EXPECT_EQ(count, c.count);
    for (int i = 0; i < count; i++) {
      // The menu's slots 8 to 10 are empty: nothing plays them.
      bool empty = c.count == 12 && i >= 8 && i < kMenuWorkoutSample;
      // Comparing the two truths checks both ways: a used slot must have data and an unused one
      // must have none.
      EXPECT_EQ(entries[i].length > 0, !empty) << i;
      EXPECT_EQ(entries[i].volume, sSOUND_BANK_UNITY) << i;
    }
  }
  sSoundBankEntry entries[64];
  int count;
  std::vector<uint8_t> race = MakeGameSoundBank();
  ReadSoundBank(race.data(), race.size(), entries, 64, &count);
  for (int loop : {0, 15, 16, 17, 19, 20, 29, 36, 43, 46})
    EXPECT_TRUE(entries[loop].flags & sSAMPLE_LOOP) << loop;
  // One sample that plays once, so that a writer setting the loop flag everywhere fails.
  EXPECT_FALSE(entries[12].flags & sSAMPLE_LOOP);
}

TEST(OggEncoder, TracksAreStereoAndTakesMonoAt44100)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int channels;
    int64_t frames;
  };
  // Frames are seconds times 44100: 2.0 s gives 88200 and 1.5 s gives 66150. The tone keeps its
  // own 1000 frames at 22050. The counts are exact, so padding from the codec's last block must
  // not be decoded as sound.
  const Case cases[] = {
      {"music track", MakeMusicTrack(2.0f, 1), 2, 88200},
      {"commentary take", MakeCommentaryTake(1.5f, 2), 1, 66150},
      {"tone", EncodeOggVorbis(MakeTone(1000, 2, 22050, 300.0f, 5000), 2, 22050, 0.5f, 3), 2, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OggPcm pcm = DecodeOgg(c.data.data(), c.data.size());
    EXPECT_TRUE(pcm.ok);
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.Frames(), c.frames);
  }
  const std::vector<uint8_t> track = MakeMusicTrack(1.0f, 1);
  EXPECT_EQ(DecodeOgg(track.data(), track.size()).rate, 44100);
  // Asked for three channels over ten mono samples, the encoder must answer with an empty vector.
  EXPECT_TRUE(EncodeOggVorbis(MakeTone(10, 1, 44100, 300.0f, 5000), 3, 44100, 0.5f, 1).empty());
}

TEST(OggEncoder, TheSameSeedGivesTheSameFile)
{
  EXPECT_EQ(MakeMusicTrack(1.0f, 4), MakeMusicTrack(1.0f, 4));
  // Without this a generator that ignored its seed would pass.
  EXPECT_NE(MakeMusicTrack(1.0f, 4), MakeMusicTrack(1.0f, 5));
}

}  // namespace
