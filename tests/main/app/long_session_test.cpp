// A long session: quick races one after another through the application
// (the menu, a race of the player, steered by the autopilot, and two
// computer starters to its final results, back to the menu), on the test's
// generated content; the question before the player's first run is
// answered one way in odd races and the other way in even ones. After every
// race, with the menu standing again, what the process holds: its resident
// memory, the broker's live objects, the tracked heap blocks and the
// device's live objects. From the first race on none of them may grow; at
// the end the leak report lists nothing of the session.
//
// The device draws nothing (tests/base/gfx/null_device.hpp): the engine
// still makes, fills and releases every device object, but no pixel is
// drawn, so that a race takes a fraction of a second instead of minutes.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "tests/base/gfx/null_device.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/app/resident_memory.hpp"
#include "tests/support/debug_capture.hpp"
#include "tests/support/harness.hpp"

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

#if KANDRELL_SANITIZED
// A race takes about fifteen times as long under the sanitizers.
constexpr int kRaces = 10;
#else
constexpr int kRaces = 50;
#endif
// Logic steps a painted frame while the race does not wait for the player.
constexpr int kRunTicks = 10;
// Frames a race may take at the most (one takes 1600 to 3000).
constexpr int kRaceFrames = 20000;
// Frames the menu's fade-in takes at the most.
constexpr int kFadeFrames = 200;
// What the resident memory may grow after the first races. The heap keeps
// what a race frees for the next one, but not always in the same places:
// the first races on other venues touch pages of the heap that earlier
// ones never reached, and those stay resident (about 4 MB over the first
// five races here, then 0.1 to 1.3 MB over the rest). So the memory after
// the warm-up races is the measure. A race holds about 3 MB of tracked
// blocks on top of the menu's: a leak of a tenth of that each race would
// pass the margin within fourteen races.
constexpr int kWarmUpRaces = 10;
constexpr double kResidentMarginMb = 4.0;

struct Figures {
  double residentMb = 0;
  int brokerObjects = 0;
  int heapBlocks = 0;
  int64_t heapBytes = 0;
  NullDeviceObjects device;
};

Figures Measure()
{
  Figures figures;
  figures.residentMb = ResidentMb();
  figures.brokerObjects = sBrokerInstance->ObjectCount();
  sMemoryStats memory = sGetMemoryStats();
  figures.heapBlocks = memory.liveBlocks;
  figures.heapBytes = memory.bytesInUse;
  figures.device = NullDeviceLive();
  return figures;
}

void Print(int race, const Figures& f)
{
  std::printf("race %2d: resident %6.1f MB, broker objects %5d, heap blocks %6d (%9lld bytes), "
              "device textures %4d, surfaces %2d, buffers %3d, shaders %3d\n",
              race, f.residentMb, f.brokerObjects, f.heapBlocks, static_cast<long long>(f.heapBytes),
              f.device.textures, f.device.surfaces, f.device.buffers, f.device.shaders);
}

// One quick race of the player and two computer starters from the menu to
// its final results, the question before the player's first run answered
// so, and back to the standing menu; false when it did not start or end
// there.
bool RaceOnce(QuickRace::Answer answer)
{
  QuickRace race;
  if (!race.Start(2))
    return false;
  while (sGameApp->CurrentState() == FS_RACE && race.frames < kRaceFrames)
    race.Play(answer, kRunTicks);
  if (!race.game->menuRequested || race.game->Starter(2).first.time <= 0)
    return false;
  for (int i = 0; i < kFadeFrames && sGameApp->Transition() != MT_STEADY; i++)
    GameFrame(1);
  return sGameApp->CurrentState() == FS_MENU && sGameApp->Transition() == MT_STEADY;
}

struct LongSession : testing::Test {
  void SetUp() override { sSetAdapterFactory(MakeNullAdapter); }
  void TearDown() override { sSetAdapterFactory(nullptr); }
};

TEST_F(LongSession, QuickRacesInARowLeaveNothingGrowing)
{
  const int blocksBefore = sGetMemoryStats().liveBlocks;
  std::vector<Figures> figures;
  {
    GameFolder game(TestTempDir("long_session"));
    sEngineScope engine(GameRunOptions());
    StartGameApp();
    for (int race = 1; race <= kRaces; race++) {
      ASSERT_TRUE(RaceOnce(race % 2 ? QuickRace::kNoTrainingRun : QuickRace::kRaceThisRun)) << "race " << race;
      figures.push_back(Measure());
      Print(race, figures.back());
    }
  }
  const NullDeviceObjects after = NullDeviceLive();
  EXPECT_EQ(after.devices + after.textures + after.surfaces + after.buffers + after.shaders, 0);

  const Figures& first = figures.front();
  for (size_t i = 1; i < figures.size(); i++) {
    const Figures& f = figures[i];
    SCOPED_TRACE(testing::Message() << "race " << i + 1);
    EXPECT_EQ(f.brokerObjects, first.brokerObjects);
    EXPECT_EQ(f.heapBlocks, first.heapBlocks);
    EXPECT_EQ(f.heapBytes, first.heapBytes);
    EXPECT_EQ(f.device.textures, first.device.textures);
    EXPECT_EQ(f.device.surfaces, first.device.surfaces);
    EXPECT_EQ(f.device.buffers, first.device.buffers);
    EXPECT_EQ(f.device.shaders, first.device.shaders);
#if !KANDRELL_SANITIZED
    // The address sanitizer holds freed memory back for a while: there the
    // resident memory only grows.
    const Figures& warm = figures[std::min(figures.size(), size_t(kWarmUpRaces)) - 1];
    EXPECT_LE(f.residentMb, warm.residentMb + kResidentMarginMb);
#endif
    if (HasFailure())
      break;  // the first race that differs says it
  }

  DebugCapture report;
  EXPECT_EQ(sReportLeaks(), blocksBefore) << report.Text();
}

}  // namespace
