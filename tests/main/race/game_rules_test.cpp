// The race's rules on single runs: disqualification by missed gates, by
// standing still and by a crash; the results of a run reaching the league,
// the race event and the records; the sounds of the start, the gates and
// the finish.
#include "base/sys/sound_engine.hpp"
#include "main/app/event_series.hpp"
#include "main/app/league_system.hpp"
#include "main/app/net_game_session.hpp"
#include "main/menu/menu.hpp"
#include "main/race/physics_setup.hpp"
#include "main/show/cockpit.hpp"
#include "tests/main/race/game_fixture.hpp"

namespace {

class GameRules : public GameTest {
protected:
  // Init, the intro confirmed, the player ready (a training-run question
  // answered with 0: he runs it).
  void Ready()
  {
    game->Init();
    game->input = &input;
    ConfirmIntro();
    for (int i = 0; i < 1000 && !(game->phase == RP_READY && game->lastPhase == RP_READY && game->IsHuman()); i++)
      Frame();
    if (game->questionOpen) {
      game->cockpit->question->selection = 0;
      game->cockpit->question->answered = 1;
      Frame();
    }
  }
  // Through the start and countdown into the run.
  void Go()
  {
    Confirm();
    ASSERT_TRUE(RunUntilPhase(RP_RUNNING, 2000));
  }
  // Frames while running; the frame the run was disqualified at (-1 none).
  struct RunEnd {
    int frames = 0;
    int disqualifiedAt = -1;
    int missesAtDisqualification = 0;
    bool crashed = false;
  };
  RunEnd RunOut(bool pinned = false)
  {
    RunEnd end;
    SkierPhysics& p = *game->physics;
    sFVector hold = p.position;
    while (game->phase == RP_RUNNING && end.frames < 40000) {
      if (pinned) {
        // A skier who does not move from the start.
        p.position = p.previousPosition = hold;
        p.velocity = p.runOutVelocity = {0.0f, 0.0f, 0.0f};
        p.speed = 0.0f;
      }
      Frame();
      end.frames++;
      end.crashed |= p.crashed != 0;
      if (game->disqualified && end.disqualifiedAt < 0) {
        end.disqualifiedAt = end.frames;
        end.missesAtDisqualification = game->missedGates;
      }
    }
    return end;
  }
};

TEST_F(GameRules, DisqualificationByMissedGatesStandingStillAndCrash)
{
  struct Case {
    const char* what;
    int discipline;
    int difficulty;
    bool pinned;
    int misses;        // at the disqualification, -1 not checked
    int framesAfter;   // from the disqualification to the end of the run, -1 not checked
    bool crash;
  };
  const Case cases[] = {
      {"six misses at difficulty 0", Downhill, 0, false, 6, 401, false},
      {"one miss at difficulty 2", Slalom, 2, false, 1, 401, false},
      {"standing still", Downhill, 0, true, 0, 401, false},
      {"a crash", GiantSlalom, 0, false, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpRace(RM_TRAINING, 0, c.discipline, {Human(1, c.difficulty)});
    race().autopilot = 0;
    Ready();
    Go();
    RunEnd end = RunOut(c.pinned);
    EXPECT_EQ(game->phase, RP_REPLAY) << "a disqualified run goes straight to its replay";
    EXPECT_EQ(game->Starter(0).first.time, 0);
    EXPECT_EQ(game->Starter(0).first.missedGates, 99);
    EXPECT_EQ(end.crashed, c.crash);
    if (c.misses >= 0) {
      EXPECT_EQ(end.missesAtDisqualification, c.misses);
    }
    if (c.framesAfter >= 0) {
      ASSERT_GE(end.disqualifiedAt, 0);
      EXPECT_NEAR(end.frames - end.disqualifiedAt, c.framesAfter, 1);
    }
    if (c.pinned) {
      EXPECT_NEAR(end.disqualifiedAt, 2001, 1) << "more than 20 s without a new gate";
    }
    game->Exit();
  }
}

// A career race: the training run goes to run 0 of the league's event,
// the race run to run 1; the standings follow.
TEST_F(GameRules, CareerResultsReachTheLeague)
{
  sLeagues.Reset();
  sLeagues.SelectLeague(0);
  League& league = *sLeagues.Current();
  RaceEvent& event = league.series[Downhill].events[0];
  event.venue = 0;
  event.day = 1;
  event.month = 12;
  event.discipline = Downhill;
  event.league = 0;
  league.series[Downhill].count = 1;
  DriverRecord* player = Human(1);
  DriverRecord* rival = Computer(101);
  ASSERT_TRUE(event.AddDriver(player->id));
  ASSERT_TRUE(event.AddDriver(rival->id));
  SetUpRace(RM_CAREER, 0, Downhill, {player, rival});
  race().eventIndex = 0;
  race().autopilot = 1;
  Ready();  // answers the training question: he runs it
  Go();
  RunOut();
  ASSERT_TRUE(RunUntilPhase(RP_REPLAY, 2000));
  int training = game->Starter(1).first.time;
  EXPECT_GT(training, 30000);
  const ResultEntry* mine = nullptr;
  for (const ResultEntry& entry : event.entries)
    if (entry.id == player->id)
      mine = &entry;
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->runs[0].time, training) << "the training run";
  EXPECT_EQ(mine->runs[1].time, 0);

  // Into the first run.
  Confirm();
  ASSERT_TRUE(RunUntilPhase(RP_PASS_RESULTS, 100));
  Frame();
  Confirm();
  Frame();
  Frame();
  ASSERT_EQ(game->pass, 1);
  for (int i = 0; i < 1000 && !(game->phase == RP_READY && game->lastPhase == RP_READY && game->IsHuman()); i++)
    Frame();
  Go();
  RunOut();
  int run = game->Starter(game->starterIndex).first.time;
  EXPECT_GT(run, 30000);
  EXPECT_EQ(mine->runs[1].time, run);
  EXPECT_EQ(mine->runs[1].valid, 1);
  EXPECT_EQ(mine->runs[0].time, training);
  // The rival ran too and the standings score both.
  const ResultEntry* theirs = nullptr;
  for (const ResultEntry& entry : event.entries)
    if (entry.id == rival->id)
      theirs = &entry;
  ASSERT_NE(theirs, nullptr);
  EXPECT_GT(theirs->runs[1].time, 0);
  EXPECT_EQ(league.overallValid, 0) << "a new result makes the standings out of date";
  game->Exit();
  sLeagues.Reset();
}

// A single race of a cup hands each run to the race event; a training
// race enters a beaten record into the training records.
TEST_F(GameRules, TrainingRunEntersTheRecordsAndTheBestTime)
{
  TrackRecords& records = menu->data.records[0];
  for (int i = 0; i < kRecordPlaces; i++)
    records.places[0][Downhill][i] = {500.0f + float(i), 100 + i};
  DriverRecord* player = Human(7);
  SetUpRace(RM_TRAINING, 0, Downhill, {player});
  race().autopilot = 1;
  Ready();
  EXPECT_EQ(game->bestTime.time, 500000);
  Go();
  RunOut();
  int time = game->Starter(0).first.time;
  ASSERT_GT(time, 30000);
  EXPECT_EQ(game->bestTimePlace, 0);
  EXPECT_EQ(game->bestTime.time, time);
  EXPECT_FLOAT_EQ(records.places[0][Downhill][0].time, float(time) * 0.001f);
  EXPECT_EQ(records.places[0][Downhill][0].driverId, 7);
  EXPECT_FLOAT_EQ(records.places[0][Downhill][1].time, 500.0f);
  // Training loops over its one starter.
  ASSERT_TRUE(RunUntilPhase(RP_REPLAY, 2000));
  Frame();
  Confirm();
  Frame();
  Frame();
  EXPECT_EQ(game->phase, RP_READY);
  EXPECT_EQ(game->pass, 0);
  EXPECT_EQ(game->starterIndex, 0);
  game->Exit();
  EXPECT_FLOAT_EQ(menu->raceBestTime, float(time));
}

// A run between the second and third record takes place 2.
TEST_F(GameRules, BestTimePlaceCountsTheFasterRecords)
{
  TrackRecords& records = menu->data.records[0];
  const float times[kRecordPlaces] = {40.0f, 45.0f, 52.0f, 60.0f, 70.0f};
  for (int i = 0; i < kRecordPlaces; i++)
    records.places[0][Downhill][i] = {times[i], 100 + i};
  SetUpRace(RM_TRAINING, 0, Downhill, {Human(3)});
  Ready();
  game->physics->runTime = 50000;
  game->missedGates = 0;
  game->FinishRun();
  EXPECT_EQ(game->bestTimePlace, 2);
  EXPECT_FLOAT_EQ(records.places[0][Downhill][2].time, 50.0f);
  EXPECT_EQ(records.places[0][Downhill][2].driverId, 3);
  EXPECT_EQ(game->bestTime.time, 40000) << "the course's best time stays the first record";
  game->Exit();
}

// The start beeps, the countdown, a missed gate and the crowd at the
// finish, heard on the sound engine as they are asked for.
TEST_F(GameRules, SoundsOfTheStartTheGatesAndTheFinish)
{
  SetUpRace(RM_TRAINING, 0, Downhill, {Human(1)});
  race().autopilot = 0;
  Ready();
  EXPECT_GT(sSound->CountPlaying(game->crowdLoops[0]), 0) << "the crowd loops run from the Ready phase";
  Confirm();
  ASSERT_TRUE(RunUntilPhase(RP_START, 10));
  int beeps = 0;
  while (game->phase == RP_START) {
    Frame();
    beeps += sSound->CountPlaying(6) > 0 || sSound->CountPlaying(7) > 0;
  }
  EXPECT_GT(beeps, 0);
  int countdown = 0;
  for (int sample = 8; sample <= 11; sample++)
    countdown += sSound->CountPlaying(sample);
  EXPECT_EQ(countdown, 1) << "one countdown call";
  ASSERT_TRUE(RunUntilPhase(RP_RUNNING, 1000));
  int missed = 0;
  while (game->phase == RP_RUNNING && game->missedGates == 0)
    Frame();
  missed = sSound->CountPlaying(12);
  EXPECT_GT(missed, 0) << "the missed gate's call";
  game->Exit();

  // A finish: the crowd loops follow the skier's distance to the last gate.
  SetUpRace(RM_TRAINING, 0, Downhill, {Human(1)});
  race().autopilot = 1;
  Ready();
  Go();
  RunOut();
  ASSERT_EQ(game->phase, RP_FINISH);
  EXPECT_LT(game->finishCrowdDistance, 300.0f);
  EXPECT_GT(game->SetLoopVolume(game->crowdLoops[0], 0), 0);
  // Paused, every loop is silent and keeps running.
  game->paused = 1;
  EXPECT_EQ(game->RaceVolume(), -10000);
  EXPECT_GT(game->SetLoopVolume(15, 0), 0);
  game->paused = 0;
  game->Exit();
}

// The pause box: Esc opens it and stops the ticks; keys still reach the
// parts. Answer 0 leaves the race for the menu, answer 1 goes on.
TEST_F(GameRules, PauseBoxStopsTheRaceAndLeavesIt)
{
  SetUpRace(RM_TRAINING, 0, Downhill, {Human(1)});
  race().autopilot = 1;
  Ready();
  Go();
  for (int i = 0; i < 200; i++)
    Frame();
  game->Key(27);
  ASSERT_TRUE(game->paused);
  ASSERT_TRUE(game->cockpit->pauseBox->open);
  int runTime = game->physics->runTime;
  for (int i = 0; i < 50; i++)
    Frame();
  EXPECT_EQ(game->physics->runTime, runTime) << "no tick runs while paused";
  uint8_t option = game->skierOption;
  game->Key(0x10001);
  EXPECT_EQ(game->skierOption, option) << "the skier option waits while a box is open";

  game->cockpit->pauseBox->selection = 1;
  game->cockpit->pauseBox->answered = 1;
  Frame();
  EXPECT_FALSE(game->paused);
  EXPECT_FALSE(game->menuRequested);
  Frame();
  EXPECT_GT(game->physics->runTime, runTime);

  game->Key(27);
  game->Key(27);  // Esc again opens the box again
  ASSERT_TRUE(game->cockpit->pauseBox->open);
  game->cockpit->pauseBox->selection = 0;
  game->cockpit->pauseBox->answered = 1;
  Frame();
  EXPECT_TRUE(game->menuRequested);
  EXPECT_EQ(menu->raceAborted, 1);
  game->Exit();
}

// In a network race a computer starter's run comes from the host's result
// record of his id, unless the record's time cannot be a run.
TEST_F(GameRules, NetworkRaceTakesTheHostsTimesWhenTheyCanBeRuns)
{
  struct Case {
    int32_t time;
    int32_t misses;
    bool taken;
  };
  const Case cases[] = {{83456, 0, true}, {-5, 0, false}, {7000000, 0, false}, {83456, 120, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    NetGameSession session;
    session.Record().SetWord(NetSessionRecord::AgreedVote, 5);
    session.ResultRecord(3).SetWord(0, 101);
    session.ResultRecord(3).SetWord(1, c.time);  // run 0: this pass's
    session.ResultRecord(3).SetWord(2, c.misses);
    SetUpRace(RM_NETWORK, 0, Downhill, {Human(1), Computer(101)});
    game->Init();
    game->input = &input;
    game->session = &session;
    ConfirmIntro();
    for (int i = 0; i < 10; i++)
      Frame();
    ASSERT_GT(game->starterIndex, 0) << "the computer starter ran";
    const RunResult& result = game->Starter(0).first;
    EXPECT_EQ(result.time == c.time, c.taken) << result.time;
    EXPECT_GT(result.time, 0);
    game->session = nullptr;
    game->Exit();
  }
}

// The host's race fills its computer starters' runs of a pass into the
// session when the players agree on the pass; every race takes a computer
// starter's run from the record of his id marked with its pass, and
// computes its own when none has come.
TEST_F(GameRules, NetworkComputerRunsComeFromTheHostWhenMarkedWithThePass)
{
  struct Case {
    int32_t mark;  // the record's pass + 1
    bool taken;
  };
  const Case cases[] = {{1, true}, {2, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    NetGameSession host;
    host.Record().SetWord(NetSessionRecord::Rounds, 1);
    host.RoundRecord(0).SetWord(1, Downhill);
    SetUpRace(RM_NETWORK, 0, Downhill, {Human(1), Computer(101)});
    game->Init();
    game->input = &input;
    game->FillComputerRuns(host, 0);
    int filled = -1;
    for (int k = 0; k < kNetLobbyRecords; k++)
      if (host.ComputerRun(k).Word(0) == 101)
        filled = k;
    ASSERT_GE(filled, 0);
    EXPECT_EQ(host.ComputerRun(filled).GetId(), 1);
    EXPECT_GT(host.ComputerRun(filled).Word(1), 0);

    // What a peer received: the host's run, here a time of the test's own.
    NetGameSession peer;
    peer.Record().SetWord(NetSessionRecord::AgreedVote, 5);
    peer.ComputerRun(7).SetId(c.mark);
    peer.ComputerRun(7).SetWord(0, 101);
    peer.ComputerRun(7).SetWord(1, 77777);
    game->session = &peer;
    ConfirmIntro();
    for (int i = 0; i < 10; i++)
      Frame();
    ASSERT_GT(game->starterIndex, 0) << "the computer starter ran";
    const RunResult& result = game->Starter(0).first;
    EXPECT_EQ(result.time == 77777, c.taken) << result.time;
    EXPECT_GT(result.time, 0);
    game->session = nullptr;
    game->Exit();
  }
}

// Only post-processing option 2 asks for the compositor; here, without a
// device, its render targets cannot be made, so the race deletes it again
// and races without post-processing (the race shots draw it on a device).
TEST_F(GameRules, PostProcessingOnlyWithItsOptionAndItsTargets)
{
  for (int option : {1, 2}) {
    SetUpRace(RM_TRAINING, 0, Downhill, {Human(1)});
    race().detail[5].i = option;
    game->Init();
    EXPECT_EQ(game->compositor, nullptr);
    game->TweakPostFx();
    Frame();
    game->Exit();
    EXPECT_EQ(game->compositor, nullptr);
  }
}

// A venue without a course of the discipline never reaches the level
// table's names.
TEST_F(GameRules, VenueWithoutTheDisciplineIsNoLevel)
{
  ASSERT_EQ(RaceLevelNumber(1, Downhill), -1);
  SetUpRace(RM_TRAINING, 1, Downhill, {Human(1)});
  EXPECT_FATAL(game->Init(), "level not found: venue 1, discipline 0");
}

}  // namespace
