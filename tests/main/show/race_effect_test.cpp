// The race effect's phase clock, which the commentary's triggers read: it
// restarts when the race enters the Ready, Countdown, Replay and either
// results phase, and runs on through the others.
#include "main/race/game.hpp"
#include "main/show/race_effect.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EffectPhaseClock, RestartsInTheReadyCountdownReplayAndResultsPhases)
{
  const struct {
    int phase;
    bool restarts;
  } cases[] = {
      {RP_INTRO, false},   {RP_READY, true},  {RP_START, false},        {RP_COUNTDOWN, true},
      {RP_RUNNING, false}, {RP_FINISH, false}, {RP_REPLAY, true},        {RP_PASS_RESULTS, true},
      {RP_FINAL_RESULTS, true},
  };
  Effect effect;
  for (const auto& c : cases) {
    effect.phaseMs = 1234;
    effect.SetPhase(c.phase);
    EXPECT_EQ(effect.phaseMs, c.restarts ? 0 : 1234) << c.phase;
  }
}

}  // namespace
