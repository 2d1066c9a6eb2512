// The first 40 s of a quick single race as the player hears it, in English
// and in German, on the content tool's takes: the game's sound device on
// SDL's disk audio driver, which writes the mixed output to a file, and the
// race at the pace of the wall clock. The race effects and music are off
// and the commentary is at full volume, so the file holds the voice channel
// and the commentary's bed (a loop at the commentary's volume, ducked while
// a take speaks). Every take the commentary starts is logged with its race
// time and the file's length at that moment; within two seconds after each
// start the mix must rise well above the bed. The timeline is printed.
#include "base/core/debug.hpp"
#include "main/app/game_app.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kCaptureMs = 40000;
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kFrameBytes = kOutputChannels * 2;
// A take must be heard this soon after it started (the device's and the
// file's buffers lie in between).
constexpr int kAudibleMs = 2000;
// A take is heard when the mix's peak rises this far above the bed's.
constexpr double kAboveBed = 1.5;
// The windows whose peaks give the bed's level: the takes fill less than
// half of them.
constexpr int kBedWindowFrames = kOutputRate / 2;
// The race's on switches in VolumeBlock::on.
constexpr int kRaceEffectsOn = 2, kRaceCommentaryOn = 3, kRaceMusicOn = 4;
// Logic steps a frame runs at the most to catch up with the wall clock; a
// longer stall is dropped, so that the race goes on at the wall's pace.
constexpr int kMaxCatchUpTicks = 10;

struct TakeStart {
  uint32_t raceMs;
  int phase;      // the race's phase then
  int64_t frame;  // the mixed frames in the file when the take started
  std::string name;
};

// What the debug output's hook records of one capture.
struct Capture {
  std::string file;
  uint32_t raceStart = 0;
  std::vector<TakeStart> takes;
};
Capture* gCapture = nullptr;
sTextOutput gPreviousOutput = nullptr;

int64_t MixedFrames(const std::string& file)
{
  std::error_code error;
  const auto bytes = fs::file_size(file, error);
  return error ? 0 : int64_t(bytes) / kFrameBytes;
}

// The commentary prints "playing: ... (<take file>)" as a take starts.
void RecordTake(const char* text)
{
  const char* open = std::strrchr(text, '(');
  const char* close = std::strrchr(text, ')');
  if (gCapture && std::strncmp(text, "playing:", 8) == 0 && open && close > open)
    gCapture->takes.push_back({gRunNow - gCapture->raceStart, sGameApp->GetGame()->phase, MixedFrames(gCapture->file),
                               std::string(open + 1, close)});
  if (gPreviousOutput)
    gPreviousOutput(text);
}

// Runs the logic steps the wall clock has moved on since the last frame,
// waiting for the next one when none is due.
class WallClockFrames {
public:
  void operator()(int)
  {
    for (;;) {
      const int64_t wall = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
      int64_t due = (wall - int64_t(gRunNow - startRun_)) / 10;
      if (due > kMaxCatchUpTicks) {
        startRun_ -= uint32_t(10 * (due - kMaxCatchUpTicks));
        due = kMaxCatchUpTicks;
      }
      if (due > 0) {
        GameFrame(int(due));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_ = Clock::now();
  uint32_t startRun_ = gRunNow;
};

std::vector<int16_t> ReadSamples(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples(size_t(MixedFrames(file)) * kOutputChannels);
  in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(int16_t)));
  return samples;
}

// The loudest sample of the frames [from, to).
int Peak(const std::vector<int16_t>& samples, int64_t from, int64_t to)
{
  const auto first = samples.begin() + std::clamp<int64_t>(from * kOutputChannels, 0, int64_t(samples.size()));
  const auto last = samples.begin() + std::clamp<int64_t>(to * kOutputChannels, 0, int64_t(samples.size()));
  int peak = 0;
  for (auto s = first; s < last; ++s)
    peak = std::max(peak, std::abs(int(*s)));
  return peak;
}

// The bed's level: the median of the window peaks of the frames [from, to).
int BedPeak(const std::vector<int16_t>& samples, int64_t from, int64_t to)
{
  std::vector<int> peaks;
  for (int64_t at = from; at + kBedWindowFrames <= to; at += kBedWindowFrames)
    peaks.push_back(Peak(samples, at, at + kBedWindowFrames));
  if (peaks.empty())
    return 0;
  std::nth_element(peaks.begin(), peaks.begin() + long(peaks.size() / 2), peaks.end());
  return peaks[peaks.size() / 2];
}

class RaceSound : public testing::TestWithParam<int> {
protected:
  void SetUp() override
  {
    // The two languages run at once: each has a user data folder of its own.
    const std::string folder = TestTempDir(GetParam() == 1 ? "race_sound_en" : "race_sound_de");
    fs::create_directories(folder + "/data");
    dataHome_.emplace("XDG_DATA_HOME", (folder + "/data").c_str());
    capture_.file = folder + "/mix.raw";
    diskFile_.emplace("SDL_DISKAUDIOFILE", capture_.file.c_str());
    sEngineOptions options = GameRunOptions();
    options.shellParameters = "-f";  // with sound
    options.installFolder = true;    // the content tool's content
    engine_.emplace(options);
    gPreviousOutput = sSetDebugOutput(RecordTake);
  }
  void TearDown() override
  {
    CloseEngine();
    diskFile_.reset();
    dataHome_.reset();
  }
  // The debug output given back, then the engine shut down; its device's
  // close completes the file.
  void CloseEngine()
  {
    gCapture = nullptr;
    if (!engine_)
      return;
    sSetDebugOutput(gPreviousOutput);
    gPreviousOutput = nullptr;
    engine_.reset();
  }

  Capture capture_;
  std::optional<ScopedEnvironment> dataHome_;
  std::optional<ScopedEnvironment> diskFile_;
  std::optional<sEngineScope> engine_;
};

TEST_P(RaceSound, EveryTakeOfTheFirst40SecondsIsHeard)
{
  const int language = GetParam();
  StartGameApp();
  QuickRace race{WallClockFrames()};
  Game* game = race.Start(0, [language](RaceSetup& setup) {
    setup.language = language;
    setup.volume.raceEffects = 0.0f;
    setup.volume.raceMusic = 0.0f;
    setup.volume.raceCommentary = 1.0f;
    setup.volume.on[kRaceEffectsOn] = 0;
    setup.volume.on[kRaceMusicOn] = 0;
    setup.volume.on[kRaceCommentaryOn] = 1;
  });
  ASSERT_NE(game, nullptr);
  capture_.raceStart = gRunNow;
  const int64_t startFrame = MixedFrames(capture_.file);
  gCapture = &capture_;
  while (sGameApp->CurrentState() == FS_RACE && gRunNow - capture_.raceStart < kCaptureMs)
    race.Play(QuickRace::kNoTrainingRun);
  gCapture = nullptr;
  const int64_t endFrame = MixedFrames(capture_.file);
  CloseEngine();

  const std::vector<int16_t> samples = ReadSamples(capture_.file);
  const char* folder = language == 1 ? "sound/voice/en/" : "sound/voice/de/";
  const int bed = BedPeak(samples, startFrame, endFrame);
  std::printf("race sound, %s: %.1f s mixed in %u ms of race, bed peak %d\n", folder,
              double(endFrame - startFrame) / kOutputRate, kCaptureMs, bed);
  ASSERT_FALSE(capture_.takes.empty()) << "the commentary started no take";
  for (const TakeStart& take : capture_.takes) {
    const int64_t heard = take.frame + int64_t(kAudibleMs) * kOutputRate / 1000;
    const int peak = Peak(samples, take.frame, heard);
    std::printf("  %6.2f s race (phase %d), %6.2f s mix: %s, peak %d\n", take.raceMs / 1000.0, take.phase,
                double(take.frame - startFrame) / kOutputRate, take.name.c_str(), peak);
    EXPECT_EQ(take.name.rfind(folder, 0), 0u) << take.name;
    EXPECT_GT(peak, kAboveBed * std::max(bed, 1)) << take.name << " was not heard";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RaceSound, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& info) { return info.param ? "English" : "German"; });

}  // namespace
