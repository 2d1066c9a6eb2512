// Where the commentary's values come from:
//   race values: the language, the mode (career, training), the venue's
//     level index, the weather and the commentary volume from RaceSetup;
//     the nation from the current driver; discipline and pass from Game.
//     The career event's opener is not chosen yet (no league event is
//     wired to the race): careerOpener stays 0, so a career intro has no
//     opener. The no-commentary flag is set when no take was counted.
//   situation, from Game: the split place (splitRank), the starter index
//     and count, the missed-gate flag, misses and allowed misses, the last
//     gate's distance, the tight and wide pass runs and totals, pass and
//     phase; from the physics: the speed (km/h), the first value (the
//     skis' share in the air) and the two skier flags (crashed, and
//     disqualified from Game); from the driver: the rating.
//   Neutral, as the race does not keep them yet: the start-meter value 0
//     (the HUD keeps the meter), the race-message flag 0, the tracker's
//     two flags and value 0, the race's two event flags 0, the no-split-
//     comment flag 0, the further race flag 0 and the tracker's event
//     flag 0 (so topics 3 and 6 never speak), and the skier's second
//     event flag 0 (so topic 5 never speaks); the 20 and 30 % chance
//     flags of those two topics are therefore not drawn.
#include "main/show/race_commentary.hpp"

#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kKmhPerStep = 360.0f;  // the physics' speed is m per tick
// Gates before this one are not commented on.
constexpr int kFirstCommentedGate = 10;

bool Chance(float above)
{
  return sFRandom(100.0f) > above;
}

}  // namespace

bool RaceCommentary::Say(int topic)
{
  if (!commentary.Comment(topic, Situation()))
    return false;
  lastTopic = topic;
  lastTopicMs = phaseMs_;
  return true;
}

void RaceCommentary::UpdateRace()
{
  const RaceSetup& setup = *game_->setup;
  CommentaryRace& race = commentary.race;
  race.english = setup.language != 0;
  race.career = setup.mode == RM_CAREER;
  race.training = setup.mode == RM_TRAINING;
  race.levelIndex = game_->levelNumber;
  race.nation = game_->driver ? game_->driver->nation : 0;
  race.discipline = game_->discipline;
  race.pass = game_->pass;
  race.volume = int(std::clamp(setup.volume.raceCommentary, 0.0f, 1.0f) * 65536.0f);
  const float* values = setup.conditions.values;
  race.weather = {values[0], values[1], values[3] / (2.0f * std::numbers::pi_v<float>), values[4]};
}

void RaceCommentary::Init(Game* game)
{
  game_ = game;
  UpdateRace();
  if (countedLanguage_ != commentary.race.english) {
    commentary.CountSamples();
    countedLanguage_ = commentary.race.english;
  }
  // Without takes (no sound engine, or no speech archive) there is nothing
  // to say: the race runs as without commentary and draws no chances for it.
  commentary.race.noCommentary = !commentary.HasTakes();
  commentary.Reset();
  commentary.Preload(0);
  phase_ = -1;
  phaseMs_ = 0;
  introPaints_ = 0;
  once_ = 0;
  chance50_ = 0;
  crashArmed_ = missFollowUp_ = finishFollowUp_ = splitFollowUp_ = 0;
  lastTopic = lastTopicMs = -1;
}

CommentarySituation RaceCommentary::Situation() const
{
  const Game& g = *game_;
  const SkierPhysics& physics = *g.physics;
  CommentarySituation s;
  s.skierValue = physics.skis[0].smoothedAir;
  s.speed = physics.speed * kKmhPerStep;
  s.splitPlace = g.splitRank;
  s.starterIndex = g.starterIndex;
  s.starters = g.starterCount;
  s.rating = g.driver ? g.driver->rating : 0.0f;
  s.discipline = g.discipline;
  s.gateMissed = g.gateMissed;
  s.misses = g.missedGates;
  s.allowedMisses = g.allowedMisses;
  s.gateDistance = g.gateDistance;
  s.tightRun = g.tightRun;
  s.wideRun = g.wideRun;
  s.tightTotal = g.tightTotal;
  s.wideTotal = g.wideTotal;
  s.skierFlag = physics.crashed;
  s.skierSecondFlag = g.disqualified;
  s.pass = g.pass;
  s.passCount = g.passCount;
  s.phase = g.phase;
  return s;
}

void RaceCommentary::SetPhase(int phase)
{
  phase_ = phase;
  if (!game_ || commentary.race.noCommentary)
    return;
  UpdateRace();
  const bool human = game_->IsHuman();
  if (phase == RP_READY || phase == RP_COUNTDOWN || phase == RP_REPLAY || phase == RP_PASS_RESULTS ||
      phase == RP_FINAL_RESULTS)
    phaseMs_ = 0;
  if (phase == RP_COUNTDOWN || phase == RP_PASS_RESULTS || phase == RP_FINAL_RESULTS || (phase == RP_READY && human))
    once_ = 0;
  switch (phase) {
  case RP_INTRO: introPaints_ = 0; break;
  case RP_READY:
    // Intro takes the player skipped are not waited for.
    commentary.EndIntro();
    if (human)
      for (int topic = 1; topic < Commentary::kTopics; topic++)
        commentary.Preload(topic);
    chance50_ = Chance(50.0f);
    crashArmed_ = 1;
    spokenCheckpoint_ = 0;
    break;
  case RP_FINISH: FinishComment(); break;
  case RP_REPLAY:
    Say(24);
    missFollowUp_ = finishFollowUp_ = splitFollowUp_ = 0;
    break;
  default: break;
  }
}

void RaceCommentary::FinishComment()
{
  // The race's first event flag is not kept: the last starter's topics 20
  // to 22 stay silent, and every finish takes the place comment.
  Say(18);
  finishFollowUp_ = sRandom(100) < 50;
}

void RaceCommentary::Calc(int tick)
{
  phaseMs_ += tick;
}

void RaceCommentary::Paint()
{
  if (!game_ || commentary.race.noCommentary)
    return;
  switch (phase_) {
  case RP_INTRO:
    if (++introPaints_ >= 4)
      commentary.IntroStep();
    break;
  case RP_READY:
  case RP_START:
    if (!once_ && phaseMs_ > kReadyMs)
      once_ = Say(1);
    break;
  case RP_COUNTDOWN:
    if (!once_ && phaseMs_ > kCountdownMs)
      once_ = Say(2);
    break;
  case RP_RUNNING: PaintRunning(); break;
  case RP_FINISH:
    if (finishFollowUp_ && !commentary.startNumberSilent && !commentary.race.training && Say(19))
      finishFollowUp_ = 0;
    break;
  case RP_PASS_RESULTS:
  case RP_FINAL_RESULTS:
    if (!once_ && phaseMs_ > kResultsMs)
      once_ = Say(23);
    break;
  default: break;
  }
}

void RaceCommentary::SplitComment(int placeTopic)
{
  Say(placeTopic);
  splitFollowUp_ = sRandom(100) < 50 ? uint8_t(placeTopic + 1) : 0;
}

void RaceCommentary::SplitFollowUp()
{
  if (!splitFollowUp_)
    return;
  if (commentary.startNumberSilent || commentary.race.training || Say(splitFollowUp_))
    splitFollowUp_ = 0;
}

void RaceCommentary::PaintRunning()
{
  Game& g = *game_;
  const SkierPhysics& physics = *g.physics;
  if (physics.skis[0].airborne)
    Say(4);
  if (g.gateMissed) {
    if (!physics.crashed) {
      Say(7);
      missFollowUp_ = 1;
    }
    g.gateMissed = 0;
  }
  if (missFollowUp_ && !physics.crashed && Say(12))
    missFollowUp_ = 0;
  if (physics.crashed && crashArmed_) {
    commentary.Interrupt();
    if (Say(8))
      crashArmed_ = 0;
  }
  if (g.checkpoint != spokenCheckpoint_ && g.splitRank != -1) {
    spokenCheckpoint_ = g.checkpoint;
    if (g.checkpoint == 1 || g.checkpoint == 2)
      SplitComment(g.checkpoint == 1 ? 14 : 16);
  }
  SplitFollowUp();
  if (g.gatePassed) {
    const int gate = physics.nextGate;
    if (gate > kFirstCommentedGate) {
      if ((g.discipline == Downhill || g.discipline == SuperG) && !physics.crashed)
        Say(9);
      Say(10);
      if (chance50_ && gate > physics.gateCount - 10 && gate < physics.gateCount - 5 && Say(11))
        chance50_ = 0;
    }
    g.gatePassed = 0;
  }
}

void RaceCommentary::Exit()
{
  if (game_)
    commentary.Exit();
  game_ = nullptr;
}
