// The content tool's commentary takes listened to by numbers: every set has
// as many takes in German as in English, and every take decodes to mono at
// the voice channel's rate, is not silent and does not reach full scale
// (clipped speech). The figures are printed.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "main/show/commentary.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/ogg_pcm.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Below this the take is clipped or about to be.
constexpr int kFullScale = 32767;
// Root mean square over the whole take: speech sits far above this.
constexpr double kSilentRms = 100.0;

struct TakeFigures {
  int count = 0;
  int peak = 0;
  double quietest = 1e9;  // the lowest root mean square of a take
  double seconds = 0.0;
};

// Probes "<folder><set>NN.ogg" from 01 on, as the commentary counts takes,
// and checks each one found.
int ListenToSet(const std::string& folder, const char* set, TakeFigures& figures)
{
  int takes = 0;
  for (;; takes++) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%s%02d.ogg", folder.c_str(), set, takes + 1);
    int size = 0;
    void* data = LoadPackFile(name, &size);
    if (!data)
      return takes;
    const OggPcm pcm = DecodeOgg(data, size_t(size));
    sFreeMem(data);
    EXPECT_TRUE(pcm.ok) << name;
    EXPECT_EQ(pcm.channels, 1) << name;
    EXPECT_EQ(pcm.rate, 44100) << name;
    if (pcm.samples.empty()) {
      ADD_FAILURE() << name << " holds no samples";
      continue;
    }
    int peak = 0;
    double power = 0.0;
    for (int16_t s : pcm.samples) {
      peak = std::max(peak, std::abs(int(s)));
      power += double(s) * s;
    }
    const double rms = std::sqrt(power / double(pcm.samples.size()));
    EXPECT_LT(peak, kFullScale) << name << " is clipped";
    EXPECT_GT(rms, kSilentRms) << name << " is silent";
    figures.count++;
    figures.peak = std::max(figures.peak, peak);
    figures.quietest = std::min(figures.quietest, rms);
    figures.seconds += double(pcm.Frames()) / double(pcm.rate);
  }
}

TEST(SpeechTakes, BothLanguagesHaveEveryTakeAudibleAndUnclipped)
{
  const char* content = std::getenv("VARNO2006_PFAD");
  ASSERT_TRUE(content);
  OpenPackFile((std::string(content) + "/speech.pak").c_str());
  TakeFigures english, german;
  for (const CommentarySet& set : kCommentarySets) {
    const int inEnglish = ListenToSet("sound/voice/en/", set.name, english);
    const int inGerman = ListenToSet("sound/voice/de/", set.name, german);
    EXPECT_GE(inEnglish, 1) << set.name;
    EXPECT_EQ(inEnglish, inGerman) << set.name;
  }
  ClosePackFiles();
  for (const auto& [language, f] : {std::pair{"English", english}, std::pair{"German", german}})
    std::printf("%s: %d takes, %.1f s, peak %d of %d, quietest take's RMS %.0f\n", language, f.count, f.seconds,
                f.peak, kFullScale, f.quietest);
}

}  // namespace
