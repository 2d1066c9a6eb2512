// The race's commentary triggers on the content tool's takes, on a fixed
// schedule of 10 ms frames: the ready topic after 2500 ms of Ready, the
// line topic 250 ms after the course tracker's event.
#include "base/core/pack_archive.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/race/game_effect.hpp"
#include "main/show/race_effect.hpp"
#include "tests/main/race/game_fixture.hpp"

#include <cstdlib>
#include <string>

namespace {

// The race tests' content without the takes, and here with them.
class GameCommentary : public GameTest {
protected:
  void SetUp() override
  {
    GameTest::SetUp();
    OpenPackFile((std::string(std::getenv("VARNO2006_PFAD")) + "/speech.pak").c_str());
  }
};

TEST_F(GameCommentary, ReadySpeaksAfterItsDelay)
{
  SetUpRace(RM_SINGLE, 0, Downhill, {Human(1)});
  game->Init();
  game->input = &input;
  ConfirmIntro();
  ASSERT_TRUE(RunUntilPhase(RP_READY, 2000));
  const RaceCommentary& commentary = game->effect->commentary;
  ASSERT_FALSE(commentary.commentary.race.noCommentary) << "the content has takes";
  for (int frame = 0; frame < 600 && commentary.lastTopic != 1; frame++) {
    Frame();
    if (commentary.lastTopic == 1 || game->phase != RP_READY)
      break;
  }
  ASSERT_EQ(commentary.lastTopic, 1);
  EXPECT_GT(commentary.lastTopicMs, RaceCommentary::kReadyMs);
  EXPECT_TRUE(sSound->IsStreamPlaying(0)) << "the take streams on channel 0";
}

TEST_F(GameCommentary, TrackerEventSpeaksOfTheLineAfterItsDelay)
{
  SetUpRace(RM_TRAINING, 0, Downhill, {Human(1)});
  race().autopilot = 1;
  game->Init();
  game->input = &input;
  ConfirmIntro();
  ASSERT_TRUE(RunUntilPhase(RP_READY, 2000));
  Frame();
  Confirm();
  ASSERT_TRUE(RunUntilPhase(RP_RUNNING, 2000));
  // The countdown's take is cut short (the test clock does not play it out).
  RaceCommentary& commentary = game->effect->commentary;
  commentary.commentary.Interrupt();
  ASSERT_FALSE(sSound->IsStreamPlaying(0));
  // A pole hit as the tracker records it.
  GameEffect& tracker = *game->gameEffect;
  tracker.eventFlag = 1;
  tracker.total = 0;
  int frames = 0;
  for (; frames < 100 && commentary.lastTopic != 3; frames++)
    Frame();
  ASSERT_EQ(commentary.lastTopic, 3);
  EXPECT_GT(frames * 10, 250) << "not before the tracker's clock passed 250 ms";
  EXPECT_EQ(tracker.eventFlag, 0) << "the commentary consumes the event";
}

}  // namespace
