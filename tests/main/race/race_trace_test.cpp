// Headless races on the race-sized generated level, checked against the
// traces recorded under traces/: every discipline once from a recorded key
// table (what the keyboard pilot pressed) and once with AutoSteer. A run is
// a function of the level, the seed and the input alone: the same run twice
// in one process and in another process gives the same trace. And every
// generated course in every discipline is skiable with the keys.
//
// After a deliberate change of the physics or of the level generator, remake
// the key tables and traces (the keyboard pilot drives again) with
//   KANDRELL_REMAKE_TRACES=1 ctest --test-dir build -R RaceTrace.Recorded
// and look at the differences before committing them.
#include "tests/main/race/race_harness.hpp"

#include "base/core/random.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/level_generator.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Environment : testing::Environment {
  void TearDown() override { FreeRaceLevel(); }
};
const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new Environment);

const char* const kNames[4] = {"downhill", "superg", "giantslalom", "slalom"};
constexpr uint32_t kSeed = 1;

std::string ReadText(const std::string& path)
{
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Remaking() { return std::getenv("KANDRELL_REMAKE_TRACES") != nullptr; }

void ExpectClean(const RaceRun& run, int discipline)
{
  EXPECT_GT(run.finishTime, 0) << kNames[discipline];
  EXPECT_EQ(run.missed, 0) << kNames[discipline];
  EXPECT_FALSE(run.crashed) << kNames[discipline];
  EXPECT_EQ(run.splits, 2) << kNames[discipline];
  // The replay passes every gate again and finishes, judging nothing.
  EXPECT_EQ(run.replayFinishes, 1) << kNames[discipline];
  EXPECT_EQ(run.replayMisses, 0) << kNames[discipline];
}

TEST(RaceTrace, RecordedKeyTablesGiveTheirTraces)
{
  HeadlessRace race(RaceLevel());
  for (int d = 0; d < 4; d++) {
    std::string stem = TraceFolder() + "/" + kNames[d] + "_keys";
    if (Remaking()) {
      RaceRun run = race.Run(d, RaceDriver::KeyboardPilot, {}, kSeed);
      WriteKeys(stem + ".keys", run.keys);
      std::ofstream(stem + ".trace") << run.trace;
    }
    std::vector<KeyEvent> keys = ReadKeys(stem + ".keys");
    ASSERT_FALSE(keys.empty()) << stem;
    RaceRun run = race.Run(d, RaceDriver::KeyTable, keys, kSeed);
    EXPECT_EQ(run.trace, ReadText(stem + ".trace")) << stem;
    ExpectClean(run, d);
  }
}

TEST(RaceTrace, RecordedAutoSteerRunsGiveTheirTraces)
{
  HeadlessRace race(RaceLevel());
  for (int d = 0; d < 4; d++) {
    std::string path = TraceFolder() + "/" + kNames[d] + "_autosteer.trace";
    RaceRun run = race.Run(d, RaceDriver::AutoSteer, {}, kSeed);
    if (Remaking())
      std::ofstream(path) << run.trace;
    EXPECT_EQ(run.trace, ReadText(path)) << path;
    ExpectClean(run, d);
  }
}

TEST(RaceTrace, SameRunTwiceInOneProcess)
{
  HeadlessRace race(RaceLevel());
  std::vector<KeyEvent> keys = ReadKeys(TraceFolder() + "/slalom_keys.keys");
  RaceRun first = race.Run(Slalom, RaceDriver::KeyTable, keys, kSeed);
  RaceRun autoSteer = race.Run(GiantSlalom, RaceDriver::AutoSteer, {}, kSeed);
  RaceRun second = race.Run(Slalom, RaceDriver::KeyTable, keys, kSeed);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(autoSteer.trace, race.Run(GiantSlalom, RaceDriver::AutoSteer, {}, kSeed).trace);
  // Another seed draws other chatter: the run is a function of the seed too.
  EXPECT_NE(first.trace, race.Run(Slalom, RaceDriver::KeyTable, keys, kSeed + 1).trace);
}

// The half of the next test that runs in the other process.
TEST(RaceTrace, WriteRunForAnotherProcess)
{
  const char* out = std::getenv("KANDRELL_TRACE_OUT");
  if (!out)
    GTEST_SKIP() << "runs only for RaceTrace.SameRunInAnotherProcess";
  HeadlessRace race(RaceLevel());
  std::ofstream(out) << race.Run(SuperG, RaceDriver::AutoSteer, {}, kSeed).trace;
}

TEST(RaceTrace, SameRunInAnotherProcess)
{
  std::string out = TestTempDir("other_process_" + std::to_string(getpid())) + "/trace.txt";
  std::vector<std::string> variables = {"KANDRELL_TRACE_OUT=" + out};
  std::vector<char*> env;
  for (std::string& v : variables)
    env.push_back(v.data());
  for (char** e = environ; *e; e++)
    env.push_back(*e);
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char filter[] = "--gtest_filter=RaceTrace.WriteRunForAnotherProcess";
  char* argv[] = {self, filter, nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  HeadlessRace race(RaceLevel());
  std::string here = race.Run(SuperG, RaceDriver::AutoSteer, {}, kSeed).trace;
  EXPECT_EQ(ReadText(out), here);
  EXPECT_FALSE(here.empty());
  std::filesystem::remove_all(std::filesystem::path(out).parent_path());
}

TEST(RaceTrace, EveryGeneratedCourseIsSkiable)
{
  RaceLevel();  // the broker
  // Top speeds the keyboard pilot must reach, km/h, by discipline.
  const float lowest[4] = {100.0f, 90.0f, 65.0f, 40.0f};
  const float highest[4] = {135.0f, 125.0f, 100.0f, 65.0f};
  for (uint32_t seed : {2u, 3u, 4u}) {
    Landscape landscape;
    LevelData level;
    LevelGeneratorOptions options;
    options.seed = seed;
    GenerateLevel(options, landscape, level);
    sSetRandomSeed(seed);
    for (int i = 3; i >= 0; i--)
      level.PrepareBorders(i);
    HeadlessRace race(level);
    for (int d = 0; d < 4; d++)
      for (RaceDriver driver : {RaceDriver::KeyboardPilot, RaceDriver::AutoSteer}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " " << kNames[d] << " driver " << int(driver));
        RaceRun run = race.Run(d, driver, {}, seed);
        ExpectClean(run, d);
        if (driver == RaceDriver::KeyboardPilot) {
          EXPECT_GT(run.topSpeed, lowest[d]);
          EXPECT_LT(run.topSpeed, highest[d]);
        }
        std::printf("seed %u %-12s %-10s finish %6.2f s top %6.1f km/h\n", seed, kNames[d],
                    driver == RaceDriver::AutoSteer ? "autosteer" : "keys", run.finishTime * 0.001, run.topSpeed);
      }
    race.physics.Free();
  }
}

}  // namespace
