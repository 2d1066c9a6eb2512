// The commentary takes of the content tool: the wording file's lines, the
// rise to the stream rate, and speech.pak with a take of every set in both
// languages, the same bytes on every run.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "main/show/commentary.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ogg_pcm.hpp"
#include "tools/content/commentary_content.hpp"

#include <cmath>
#include <set>
#include <string>

namespace {

// A short tone of 0.1 s at 22050 Hz, higher in English.
constexpr int kVoiceFrames = 2205;
// The text is ignored, so every take has the same length and the test can expect one exact frame
// count. The steps of 0.2 and 0.1 radians per sample are about 702 and 351 Hz.
std::vector<int16_t> SpeakTone(const std::string&, bool english)
{
  std::vector<int16_t> pcm(kVoiceFrames);
  for (size_t i = 0; i < pcm.size(); i++)
    pcm[i] = int16_t(8000.0 * std::sin(double(i) * (english ? 0.2 : 0.1)));
  return pcm;
}

const CommentaryVoice kToneVoice = {"test voice", 22050, SpeakTone};

TEST(CommentaryWording, EveryLineHasFourFields)
{
  const std::vector<CommentaryLine> lines =
      ParseCommentaryLines("set\tsituation\tEnglish\tGerman\n30_01_\ta poor start\tSlow.\tLangsam.\n\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].set, "30_01_");
  EXPECT_EQ(lines[0].english, "Slow.");
  EXPECT_EQ(lines[0].german, "Langsam.");
  EXPECT_FATAL(ParseCommentaryLines("heading\n30_01_\tsituation\tonly English\n"), "line 2");
  EXPECT_FATAL(ParseCommentaryLines("heading\n30_01_\tsituation\tEnglish\t\n"), "line 2");
}

// Checks one direction only: a set without a line fails, while several lines for one set are fine.
TEST(CommentaryWording, TheBuiltInFileSpeaksToEverySet)
{
  std::set<std::string> sets;
  for (const CommentaryLine& line : ParseCommentaryLines(kCommentarySource))
    sets.insert(line.set);
  for (const CommentarySet& set : kCommentarySets)
    EXPECT_TRUE(sets.count(set.name)) << set.name;
}

TEST(CommentaryResample, DoublesTheRateBetweenNeighbours)
{
  const std::vector<int16_t> raised = ResampleLinear({0, 100, 200, -200}, 22050, 44100);
  // At twice the rate every second output is the midpoint of two inputs: 100 and 200 give 150, 200
  // and -200 give 0. The last sample has no right neighbour and is repeated.
  EXPECT_EQ(raised, (std::vector<int16_t>{0, 50, 100, 150, 200, 0, -200, -200}));
  EXPECT_EQ(ResampleLinear({5, 6}, 44100, 44100), (std::vector<int16_t>{5, 6}));
  EXPECT_TRUE(ResampleLinear({}, 22050, 44100).empty());
}

TEST(CommentaryLimit, ScalesOnlyALoudTakeDownToTheLimit)
{
  struct Case {
    std::vector<int16_t> in;
    int limit;
    std::vector<int16_t> out;
  };
  // A peak equal to the limit changes nothing. A peak of 2000 with limit 1000 halves every sample,
  // so 500 becomes 250. The magnitude of -32768 does not fit in int16_t, so the peak must be
  // measured in a wider type.
  const Case cases[] = {
      {{100, -200, 300}, 300, {100, -200, 300}},
      {{1000, -2000, 500}, 1000, {500, -1000, 250}},
      {{-32768, 16384}, 1000, {-1000, 500}},
      {{}, 1000, {}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> pcm = c.in;
    LimitPeak(pcm, c.limit);
    EXPECT_EQ(pcm, c.out);
  }
}

// Spoken by the test voice in worker processes, the same bytes on both
// runs; and as tones when there is no voice.
TEST(CommentaryTakes, SpeechHoldsATakeOfEverySetInBothLanguagesTheSameEveryRun)
{
  struct Case {
    const char* what;
    const CommentaryVoice* voice;
    int64_t frames;  // of each take, at 44100 Hz
    int runs;
  };
  // The voice's 2205 frames at 22050 Hz become 4410 at 44100 Hz, still 0.1 s; the fallback tones
  // last 52920 / 44100 = 1.2 s.
  const Case cases[] = {
      {"voice", &kToneVoice, 2 * kVoiceFrames, 2},
      {"tones", nullptr, 52920, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before MakeCommentaryTakes, which takes no voice as an argument.
    SetCommentaryVoice(c.voice);
    std::vector<uint8_t> archives[2];
    std::string speech;
    for (int run = 0; run < c.runs; run++) {
      ContentOutput out;
      MakeCommentaryTakes(out);
      const std::string folder = TestTempDir(std::string(c.what) + std::to_string(run));
      ASSERT_TRUE(out.Write(folder.c_str()));
      speech = folder + "/speech.pak";
      archives[run] = ReadFileBytes(speech);
    }
    SetCommentaryVoice(nullptr);
    // With a single run the second archive stays empty, so there is nothing to compare.
    if (c.runs == 2) {
      EXPECT_EQ(archives[0], archives[1]);
    }

    OpenPackFile(speech.c_str());
    for (const char* folder : {"sound/voice/en/", "sound/voice/de/"})
      for (const CommentarySet& set : kCommentarySets) {
        // A set named "30_01_" gives "sound/voice/en/30_01_01.ogg", its first take.
        const std::string first = std::string(folder) + set.name + "01.ogg";
        int size = 0;
        void* take = LoadPackFile(first.c_str(), &size);
        ASSERT_TRUE(take) << first;
        const OggPcm pcm = DecodeOgg(take, size_t(size));
        // The decoded samples are a copy, so the loaded bytes can go before the checks.
        sFreeMem(take);
        EXPECT_TRUE(pcm.ok) << first;
        EXPECT_EQ(pcm.channels, 1) << first;
        EXPECT_EQ(pcm.Frames(), c.frames) << first;
      }
    ClosePackFiles();
  }
}

}  // namespace
