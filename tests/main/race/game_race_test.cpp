// Whole races, headless on the content tool's levels: a quick start from
// the race setup to the final results with the player and computer
// starters, a giant slalom's second run in reversed order, the training
// loop with its best time, and the weather on a clock far from its start.
#include "main/app/event_series.hpp"
#include "main/menu/menu.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/race_effect.hpp"
#include "tests/main/race/game_fixture.hpp"

namespace {

class GameRace : public GameTest {
protected:
  // Init, and the intro confirmed.
  void Start()
  {
    game->Init();
    game->input = &input;
    ASSERT_EQ(game->phase, RP_INTRO);
    ConfirmIntro();
    Frame();
    Frame();
    ASSERT_EQ(game->phase, RP_READY);
  }
  // Frames until the player stands ready, answering the training-run
  // question with `answer`; false when the pass ends first.
  bool UntilPlayerReady(int answer)
  {
    for (int i = 0; i < 1000; i++) {
      if (game->phase == RP_READY && game->lastPhase == RP_READY && game->IsHuman()) {
        if (game->questionOpen && !game->cockpit->question->answered) {
          game->cockpit->question->selection = answer;
          game->cockpit->question->answered = 1;
        }
        else if (!game->questionOpen)
          return true;
      }
      if (game->phase == RP_PASS_RESULTS)
        return false;
      Frame();
    }
    return false;
  }
  // The player's run from Ready through its replay; the frames in Running.
  int PlayerRun()
  {
    Confirm();
    EXPECT_TRUE(RunUntilPhase(RP_COUNTDOWN, 1000));
    EXPECT_TRUE(RunUntilPhase(RP_RUNNING, 1000));
    int running = RunWhilePhase(RP_RUNNING, 30000);
    EXPECT_TRUE(game->phase == RP_FINISH || game->phase == RP_REPLAY) << game->phase;
    EXPECT_TRUE(RunUntilPhase(RP_REPLAY, 2000));
    Frame();
    Confirm();
    Frame();
    return running;
  }
  void NextPass()
  {
    ASSERT_TRUE(RunUntilPhase(RP_PASS_RESULTS, 2000));
    Frame();
    Confirm();
    Frame();
    Frame();
  }
};

TEST_F(GameRace, QuickStartRunsFromTheSetupToTheFinalResults)
{
  EventSeries series;
  series.events[0].venue = 0;
  series.events[0].discipline = Downhill;
  DriverRecord* player = Human(1);
  DriverRecord* first = Computer(101);
  DriverRecord* second = Computer(102);
  SetUpRace(RM_SINGLE, 0, Downhill, {player, first, second});
  race().cup = &series;
  race().eventIndex = 0;
  for (DriverRecord* d : {player, first, second})
    series.events[0].AddDriver(d->id);
  Start();
  EXPECT_STREQ(game->levelName, "level/aare_dh");
  EXPECT_EQ(game->passCount, 2);
  EXPECT_EQ(game->Starter(0).driver, second);
  EXPECT_EQ(game->Starter(2).driver, player);

  // Pass 0, the training pass: the player declines his training run.
  ASSERT_FALSE(UntilPlayerReady(1));
  NextPass();
  ASSERT_EQ(game->pass, 1);
  ASSERT_TRUE(UntilPlayerReady(1));
  PlayerRun();
  NextPass();
  ASSERT_TRUE(RunUntilPhase(RP_FINAL_RESULTS, 100));
  Confirm();
  Frame();
  EXPECT_TRUE(game->menuRequested);
  EXPECT_EQ(menu->raceAborted, 0);

  for (int i = 0; i < 3; i++) {
    const StartListEntry& entry = game->Starter(i);
    EXPECT_GT(entry.first.time, 0) << i;
    EXPECT_EQ(entry.first.valid, 1) << i;
  }
  // The player skied the course: a real time, every gate passed.
  const RunResult& own = game->Starter(2).first;
  EXPECT_GT(own.time, 30000);
  EXPECT_EQ(own.missedGates, 0);
  EXPECT_GT(own.topSpeed, 50);
  const RaceEvent& event = series.events[0];
  for (const ResultEntry& entry : event.entries) {
    if (entry.id == player->id) {
      EXPECT_EQ(entry.runs[1].time, game->Starter(2).first.time);
    }
  }
  game->Exit();
  EXPECT_FALSE(game->IsInitialised());
}

// A giant slalom of 12: the second run starts all 12, slowest first; its
// splits and finish table hold both runs' sums, its slot the run alone.
// The race's clock far from its start (a game running for hours): the
// weather's air sways by the ticks' lengths, not by their start times.
TEST_F(GameRace, WeatherMovesByTheTicksWhateverTheClockReads)
{
  DriverRecord* player = Human(1);
  SetUpRace(RM_TRAINING, 0, Downhill, {player});
  now = 2000000000u;
  Start();
  const int before = game->effect->weather.AirClock();
  for (int i = 0; i < 100; i++)
    Frame();
  EXPECT_EQ(game->effect->weather.AirClock() - before, 1000);
  game->Exit();
}

TEST_F(GameRace, GiantSlalomSecondRunGoesInReversedOrder)
{
  std::vector<DriverRecord*> order = {Human(1)};
  for (int i = 0; i < 11; i++)
    order.push_back(Computer(101 + i));
  SetUpRace(RM_SINGLE, 0, GiantSlalom, order);
  Start();
  EXPECT_EQ(game->passCount, 3);
  ASSERT_FALSE(UntilPlayerReady(1));
  NextPass();
  ASSERT_TRUE(UntilPlayerReady(1));
  PlayerRun();
  ASSERT_TRUE(RunUntilPhase(RP_PASS_RESULTS, 2000));
  ASSERT_EQ(game->pass, 2);
  EXPECT_EQ(game->starterIndex, 0) << "fewer than 30: all start";
  for (int i = 1; i < 12; i++)
    EXPECT_GE(game->Starter(i - 1).first.time, game->Starter(i).first.time) << i;

  Frame();
  Confirm();
  Frame();
  Frame();
  ASSERT_TRUE(UntilPlayerReady(1));
  int index = game->starterIndex;
  int first = game->Starter(index).first.time;
  Confirm();
  ASSERT_TRUE(RunUntilPhase(RP_RUNNING, 2000));
  RunWhilePhase(RP_RUNNING, 30000);
  ASSERT_EQ(game->phase, RP_FINISH);
  const StartListEntry& mine = game->Starter(index);
  EXPECT_GT(mine.second.time, 20000);
  EXPECT_EQ(mine.first.time, first) << "the second slot holds the second run alone";
  EXPECT_EQ(game->splits.last[0].time, first + mine.second.time) << "the finish table holds the sum";
  EXPECT_GT(game->splits.last[1].time, first) << "so do the checkpoints";
  ASSERT_TRUE(RunUntilPhase(RP_REPLAY, 2000));
  Frame();
  Confirm();
  Frame();
  ASSERT_TRUE(RunUntilPhase(RP_PASS_RESULTS, 5000));
  Frame();
  Confirm();
  Frame();
  ASSERT_TRUE(RunUntilPhase(RP_FINAL_RESULTS, 10));
  for (int i = 0; i < 12; i++)
    EXPECT_GT(game->Starter(i).second.time, 0) << i;
  game->Exit();
}

}  // namespace
