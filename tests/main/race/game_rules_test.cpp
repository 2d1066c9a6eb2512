// The race's rules on single runs: disqualification by missed gates, by
// standing still and by a crash; the results of a run reaching the league,
// the race event and the records; the sounds of the start, the gates and
// the finish.
#include "base/sys/sound_engine.hpp"
#include "main/app/event_series.hpp"
#include "main/app/league_system.hpp"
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
      game->cockpit->question.answer = 0;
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

}  // namespace
